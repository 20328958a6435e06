// The main window's row operations: unit price, delete, clear, empty rows, the
// merge options, the customer choice and opening a row's picture.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "core/customers/customer_file.h"
#include "gui/app/desktop.h"
#include "gui/mainwnd/main_dlg.h"
#include "gui/mainwnd/preview_pane.h"
#include "gui/mainwnd/result_list.h"
#include "gui/mainwnd/result_table_model.h"

namespace tabulon {

void CMainDlg::ConnectRowOperations() {
  connect(m_model, &ResultTableModel::totalsChanged, this, &CMainDlg::UpdateTotalsLabels);
  connect(m_applyRow, &QAction::triggered, this, &CMainDlg::ApplyPriceToSelectedRow);
  connect(m_applyAll, &QAction::triggered, this, &CMainDlg::ApplyPriceToAllRows);
  connect(m_deleteButton, &QToolButton::clicked, this, &CMainDlg::DeleteSelectedRow);
  connect(m_clearButton, &QToolButton::clicked, this, &CMainDlg::ClearTable);
  connect(m_addRowButton, &QToolButton::clicked, this, &CMainDlg::AddEmptyRow);
  connect(m_mergeSameSize, &QAction::triggered, this, &CMainDlg::ToggleMergeSameSize);
  connect(m_mergeSameFolder, &QAction::triggered, this, &CMainDlg::ToggleMergeSameFolder);
  connect(m_list->openFileAction(), &QAction::triggered, this, &CMainDlg::OpenSelectedFile);
  connect(m_list->openFolderAction(), &QAction::triggered, this, &CMainDlg::OpenSelectedFolder);
  connect(m_customers, &QComboBox::activated, this,
          [this](int index) { ChooseCustomer(m_customers->itemText(index)); });
}

void CMainDlg::AddPictureRow(std::string folderLabel, std::string fileName, std::string folderPath,
                             double widthCm, double heightCm, double pixelWidth, double pixelHeight,
                             double resolution, std::string unitPrice) {
  m_model->AddPictureRow(std::move(folderLabel), std::move(fileName), std::move(folderPath), widthCm,
                         heightCm, pixelWidth, pixelHeight, resolution, std::move(unitPrice));
}

void CMainDlg::FinishBatch() {
  m_list->CommitCellEdit();
  m_model->FinishBatch(MergeModeFromOptions(m_settings.mergeSameSize, m_settings.mergeSameFolder));
}

void CMainDlg::ApplyPriceToSelectedRow() {
  m_list->CommitCellEdit();
  const int row = m_list->SelectedRow();
  if (row >= 0) m_model->ApplyPriceToSelectedRow(row, UnitPriceText());
}

void CMainDlg::ApplyPriceToAllRows() {
  m_list->CommitCellEdit();
  m_model->ApplyPriceToAllRows(UnitPriceText());
}

void CMainDlg::DeleteSelectedRow() {
  m_list->CommitCellEdit();
  const int row = m_list->SelectedRow();
  if (row >= 0) m_model->DeleteRow(row);
}

void CMainDlg::ClearTable() {
  m_list->CommitCellEdit();
  m_preview->SetPath({});
  m_model->ClearTable();
}

void CMainDlg::AddEmptyRow() {
  m_list->CommitCellEdit();
  const int row = m_model->AddEmptyRow(UnitPriceText());
  m_list->ScrollToRow(row);
}

void CMainDlg::SyncMergeChecks() {
  m_mergeSameSize->setChecked(m_settings.mergeSameSize);
  m_mergeSameFolder->setChecked(m_settings.mergeSameFolder);
}

void CMainDlg::ToggleMergeSameSize() {
  m_settings.mergeSameSize = !m_settings.mergeSameSize;
  m_settings.mergeSameFolder = false;
  SyncMergeChecks();
  SaveMergeOptions();
}

void CMainDlg::ToggleMergeSameFolder() {
  m_settings.mergeSameFolder = !m_settings.mergeSameFolder;
  m_settings.mergeSameSize = false;
  SyncMergeChecks();
  SaveMergeOptions();
}

void CMainDlg::SaveMergeOptions() {
  ProfileFile file(configPath());
  // A file that cannot be written only loses the switch for the next run; the
  // option itself holds for this one, so there is nothing to undo or ask.
  (void)file.WriteString(keys::kSection, keys::kMergeSameSize.name,
                         std::to_string(m_settings.mergeSameSize ? 1 : 0));
  (void)file.WriteString(keys::kSection, keys::kMergeSameFolder.name,
                         std::to_string(m_settings.mergeSameFolder ? 1 : 0));
}

void CMainDlg::OpenSelectedFile() {
  const std::filesystem::path path = m_model->PicturePath(m_list->SelectedRow());
  if (!path.empty()) m_desktop->OpenUrl(UrlFromPath(path));
}

void CMainDlg::OpenSelectedFolder() {
  const std::filesystem::path path = m_model->PicturePath(m_list->SelectedRow());
  if (!path.empty()) m_desktop->ShowInFolder(path);
}

void CMainDlg::ChooseCustomer(const QString& name) {
  if (name.compare(QStringLiteral("添加新客户..."), Qt::CaseInsensitive) == 0) return;
  const std::string wanted = name.toStdString();
  for (const CustomerRecord& c : ReadCustomerFile(customerPath())) {
    if (c.name != wanted) continue;
    m_unitPrice->setText(QString::fromStdString(c.price));
    ApplyPriceToAllRows();
    return;
  }
}

}  // namespace tabulon
