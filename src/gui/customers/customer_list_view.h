#pragma once
// The customer dialog's list: a table view that says so while its rows are
// still being read.

#include <QTableView>

namespace tabulon {

class CustomerListView : public QTableView {
  Q_OBJECT

 public:
  explicit CustomerListView(QWidget* parent = nullptr);

  // While on, the empty list shows "正在读取客户列表……".
  void SetLoading(bool loading);
  bool isLoading() const { return m_loading; }
  static QString LoadingText();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_loading = false;
};

}  // namespace tabulon
