#pragma once
// The print preview window: a tool bar of our own (打印, page navigation,
// zoom, 关闭) over the page view. It prints nothing itself: 打印 asks whoever
// owns it through printRequested().

#include <QMainWindow>

class QAction;
class QLabel;
class QSpinBox;

namespace tabulon {

class PreviewPageView;

class PrintPreviewWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit PrintPreviewWindow(QWidget* parent = nullptr);

  PreviewPageView* pageView() const { return m_pages; }

 Q_SIGNALS:
  // The 打印 button.
  void printRequested();
  // The window was closed (关闭, Esc or the close box).
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowPageNumber(int page);

  PreviewPageView* m_pages;
  QSpinBox* m_pageBox;
  QLabel* m_countLabel;
  QAction* m_previous = nullptr;
  QAction* m_next = nullptr;
  bool m_closed = false;
};

}  // namespace tabulon
