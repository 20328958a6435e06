#pragma once
// The customer price list dialog: a list of names with their default unit price,
// loaded from CustomInfo.dat when it opens (and after an import) and written back
// when it closes after a change, however it closes (there is no way to discard
// edits). The file is read on a worker: meanwhile the list says so and the
// commands are off.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/customers/customer_file.h"

class QLineEdit;
class QModelIndex;
class QPushButton;

namespace tabulon {

class CustomerListModel;
class CustomerListView;
class CustomerPrompts;
class GuiPoster;

class CCustomerDlg : public QDialog {
  Q_OBJECT

 public:
  // customerFile is CustomInfo.dat. Without prompts the system's file dialogs
  // and message boxes are used; given prompts must outlive the dialog.
  explicit CCustomerDlg(std::filesystem::path customerFile, QWidget* parent = nullptr,
                        CustomerPrompts* prompts = nullptr);
  ~CCustomerDlg() override;

  // Shows the dialog modally; when it returns the file has been written (when
  // something changed), or the failure has been reported.
  void RunModal();

  // The list as the dialog holds it, in row order.
  const std::vector<CustomerRecord>& Records() const;
  // True while the file is being read (at opening and after an import).
  bool IsLoading() const { return m_loading; }

  void done(int result) override;

 Q_SIGNALS:
  // The rows read are in the list.
  void listLoaded();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();
  // Reads the file on a worker; afterLoad runs once its rows are in the list.
  void Load(std::function<void()> afterLoad = {});
  void TakeLoaded(unsigned load, Status loaded, std::vector<CustomerRecord> records);
  void SetLoading(bool loading);
  void Save();
  void Add();
  void Modify();
  void Delete();
  void Export();
  void Import();
  void FillBoxes(const QModelIndex& index);
  int FirstSelectedRow() const;
  void Message(const QString& text);

  std::filesystem::path m_file;
  std::unique_ptr<CustomerPrompts> m_ownPrompts;
  CustomerPrompts* m_prompts;
  // The stored file could not be read at opening (or after an import): it is
  // never replaced on closing.
  bool m_storedUnread = false;
  // Something was added, changed, deleted or imported: closing writes the list.
  bool m_edited = false;
  bool m_loading = false;
  unsigned m_load = 0;  // the latest read; an earlier one's rows are dropped
  std::function<void()> m_afterLoad;
  std::shared_ptr<GuiPoster> m_poster;

  QLineEdit* m_name = nullptr;
  QLineEdit* m_price = nullptr;
  QList<QPushButton*> m_commands;  // off while loading
  CustomerListModel* m_model = nullptr;
  CustomerListView* m_list = nullptr;
};

}  // namespace tabulon
