// The main window's part in the browse page, the customer dialog and printing:
// each gets the state or plain inputs, never the window.
#include <QComboBox>

#include "gui/controls/choice_combo_box.h"
#include "gui/customers/customer_dlg.h"
#include "gui/customers/customer_prompts.h"
#include "gui/mainwnd/main_dlg.h"
#include "gui/mainwnd/result_list.h"
#include "gui/pages/browse_page_dlg.h"
#include "gui/print/print_command.h"
#include "gui/print/print_frm.h"
#include "gui/state/main_state.h"

namespace tabulon {

BrowsePageInputs CMainDlg::BrowseInputs() {
  BrowsePageInputs in;
  MainState* state = m_state.get();
  // Read for each picture, cut as the scan page's rows are.
  in.unitPriceText = [state] { return QString::fromStdString(state->UnitPriceForRows()); };
  in.addPictures = [this](std::vector<PickedPicture> picked) { AddPickedPictures(std::move(picked)); };
  // Queued: a scan ends its batch after it stops being busy.
  connect(state, &MainState::busyChanged, this, &CMainDlg::AddPendingPictures, Qt::QueuedConnection);
  return in;
}

void CMainDlg::AddPickedPictures(std::vector<PickedPicture> picked) {
  if (m_state->isBusy()) {
    // A large selection measured on a worker can come back while a scan adds
    // its rows: it follows them, as its own batch.
    m_pendingPicks.push_back(std::move(picked));
    return;
  }
  for (const PickedPicture& p : picked) m_state->AddPicture(p.picture, p.unitPriceText);
  m_state->FinishBatch();
}

void CMainDlg::AddPendingPictures() {
  if (m_state->isBusy() || m_pendingPicks.empty()) return;
  std::vector<std::vector<PickedPicture>> pending = std::move(m_pendingPicks);
  m_pendingPicks.clear();
  for (std::vector<PickedPicture>& picked : pending) AddPickedPictures(std::move(picked));
}

void CMainDlg::SetCustomerPrompts(std::shared_ptr<CustomerPrompts> prompts) {
  m_customerPrompts = std::move(prompts);
}

void CMainDlg::OnCustomerActivated(int index) {
  const QString text = m_customers->itemText(index);
  if (MainState::IsAddCustomerItem(text)) {
    // Posted: the selector is refilled after the dialog, which must not happen
    // inside the selector's own signal.
    QMetaObject::invokeMethod(this, &CMainDlg::OpenCustomerDialog, Qt::QueuedConnection);
    return;
  }
  m_state->ChooseCustomer(text);
}

void CMainDlg::OpenCustomerDialog() {
  {
    CCustomerDlg dialog(m_state->customerPath(), this, m_customerPrompts.get());
    dialog.RunModal();
  }
  FillCustomerSelector();
}

CPrintFrm* CMainDlg::printFrame() const { return m_printFrame.data(); }

void CMainDlg::Print() {
  if (m_state->isBusy() || m_printFrame) return;
  m_state->CommitOpenEdits();
  m_printFrame = RunPrintCommand(PrintInputFromState(*m_state, m_list->ColumnWidth(0)), this);
}

}  // namespace tabulon
