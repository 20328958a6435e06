// The main window's row commands: they read the selection and the boxes, and
// run the state's operations.
#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QToolButton>

#include "gui/app/desktop.h"
#include "gui/app/path_io.h"
#include "gui/controls/choice_combo_box.h"
#include "gui/controls/write_failure_box.h"
#include "gui/mainwnd/main_dlg.h"
#include "gui/mainwnd/result_list.h"
#include "gui/state/result_table_model.h"
#include "gui/state/main_state.h"

namespace tabulon {

void CMainDlg::ConnectRowOperations() {
  MainState* s = m_state.get();
  connect(m_applyRow, &QAction::triggered, this, &CMainDlg::ApplyPriceToSelectedRow);
  connect(m_applyAll, &QAction::triggered, s, &MainState::ApplyPriceToAllRows);
  connect(m_deleteButton, &QToolButton::clicked, this, &CMainDlg::DeleteSelectedRow);
  connect(m_clearButton, &QToolButton::clicked, s, &MainState::ClearTable);
  connect(m_addRowButton, &QToolButton::clicked, this, &CMainDlg::AddEmptyRow);
  connect(m_mergeSameSize, &QAction::triggered, this, &CMainDlg::ToggleMergeSameSize);
  connect(m_mergeSameFolder, &QAction::triggered, this, &CMainDlg::ToggleMergeSameFolder);
  connect(m_list->openFileAction(), &QAction::triggered, this, &CMainDlg::OpenSelectedFile);
  connect(m_list->openFolderAction(), &QAction::triggered, this, &CMainDlg::OpenSelectedFolder);
  // Only an item chosen from the list counts; typed text does nothing.
  connect(m_customers, &ChoiceComboBox::itemChosen, this, &CMainDlg::OnCustomerActivated);
}

void CMainDlg::ApplyPriceToSelectedRow() {
  m_list->CommitCellEdit();
  m_state->ApplyPriceToSelectedRow(m_list->SelectedRow());
}

void CMainDlg::DeleteSelectedRow() {
  m_list->CommitCellEdit();
  m_state->DeleteRow(m_list->SelectedRow());
  // Nothing stays selected, so a second click deletes nothing.
  m_list->selectionModel()->clear();
}

void CMainDlg::AddEmptyRow() { m_list->ScrollToRow(m_state->AddEmptyRow()); }

void CMainDlg::SyncMergeChecks() {
  m_mergeSameSize->setChecked(m_state->settings().mergeSameSize);
  m_mergeSameFolder->setChecked(m_state->settings().mergeSameFolder);
}

void CMainDlg::ToggleMergeSameSize() { ReportWriteFailure(m_state->ToggleMergeSameSize()); }

void CMainDlg::ToggleMergeSameFolder() { ReportWriteFailure(m_state->ToggleMergeSameFolder()); }

void CMainDlg::ReportWriteFailure(const Status& status) {
  // The switch holds for this run either way; the box says it will not be kept.
  if (!status) ShowWriteFailure(this, m_state->configPath(), status);
}

void CMainDlg::OpenSelectedFile() {
  const std::filesystem::path path = m_state->model().PicturePath(m_list->SelectedRow());
  if (!path.empty()) m_desktop->OpenUrl(UrlFromPath(path));
}

void CMainDlg::OpenSelectedFolder() {
  const std::filesystem::path path = m_state->model().PicturePath(m_list->SelectedRow());
  if (!path.empty()) m_desktop->ShowInFolder(path);
}

}  // namespace tabulon
