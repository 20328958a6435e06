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
  in.startBatch = [state] { return state->StartBatch(BatchKind::Pick); };
  in.addPictures = [state](BatchId batch, std::vector<ScannedPicture> pictures) {
    state->AddPictures(batch, std::move(pictures));
  };
  in.finishBatch = [state](BatchId batch) { state->FinishBatch(batch); };
  return in;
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
