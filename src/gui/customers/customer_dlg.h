#pragma once
// The customer price list dialog: a list of names with their default unit price,
// loaded from CustomInfo.dat when it opens (and after an import) and written back
// when it closes, however it closes (there is no way to discard edits).

#include <QDialog>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/customers/customer_file.h"

class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableWidget;

namespace tabulon {

class CustomerPrompts;

class CCustomerDlg : public QDialog {
  Q_OBJECT

 public:
  // customerFile is CustomInfo.dat. Without prompts the system's file dialogs
  // and message boxes are used; given prompts must outlive the dialog.
  explicit CCustomerDlg(std::filesystem::path customerFile, QWidget* parent = nullptr,
                        CustomerPrompts* prompts = nullptr);
  ~CCustomerDlg() override;

  // Shows the dialog modally; when it returns the file has been written, or the
  // failure has been reported.
  void RunModal();

  // The list as the dialog holds it, in row order.
  std::vector<CustomerRecord> Records() const;

  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();
  void Load();
  void Save();
  void Add();
  void Modify();
  void Delete();
  void Export();
  void Import();
  void FillBoxes(const QModelIndex& index);
  int FirstSelectedRow() const;
  void AppendRow(const CustomerRecord& record);
  void SetRow(int row, const CustomerRecord& record);
  // A changed cell loses the bytes it was read from.
  void SetCellText(int row, int column, const QString& text);
  void Message(const QString& text);

  std::filesystem::path m_file;
  std::unique_ptr<CustomerPrompts> m_ownPrompts;
  CustomerPrompts* m_prompts;
  // The stored file could not be read at opening (or after an import): it is
  // never replaced on closing.
  bool m_storedUnread = false;
  bool m_edited = false;

  QLineEdit* m_name = nullptr;
  QLineEdit* m_price = nullptr;
  QTableWidget* m_list = nullptr;
};

}  // namespace tabulon
