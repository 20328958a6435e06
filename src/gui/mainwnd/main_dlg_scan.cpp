// The main window's part in folder scans: the start folder scanned once the
// window is up, and the table commands held off while a scan runs.
#include <QComboBox>
#include <QEvent>
#include <QToolButton>

#include "gui/controls/choice_combo_box.h"
#include "gui/mainwnd/main_dlg.h"
#include "gui/mainwnd/result_list.h"
#include "gui/pages/browse_page_dlg.h"
#include "gui/pages/scan_page_dlg.h"

namespace tabulon {

void CMainDlg::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  if (m_startFolder.empty()) return;
  m_scanPage->SetFolder(m_startFolder);
  // Posted: the scan starts once the window is on screen and events run.
  QMetaObject::invokeMethod(m_scanPage, &CScanPageDlg::StartScan, Qt::QueuedConnection);
}

void CMainDlg::SetTableCommandsEnabled(bool on) {
  if (on == m_tableCommandsEnabled) return;
  m_tableCommandsEnabled = on;
  // The browse page's rows would fall between the scan's.
  m_browsePage->SetAddEnabled(on);
  if (on) {
    for (const QPointer<QWidget>& w : m_lockedCommands)
      if (w) w->setEnabled(true);
    m_lockedCommands.clear();
    return;
  }
  // Only what is on now is switched off, so what comes back is what was on.
  for (QWidget* w : std::initializer_list<QWidget*>{
           m_settingsButton, m_printButton, m_exportButton, m_mergeButton, m_applyButton,
           m_deleteButton, m_clearButton, m_addRowButton, m_customers}) {
    if (w && w->isEnabled()) {
      w->setEnabled(false);
      m_lockedCommands.emplace_back(w);
    }
  }
}

bool CMainDlg::eventFilter(QObject* watched, QEvent* event) {
  if (!m_tableCommandsEnabled && watched == m_list->viewport() &&
      event->type() == QEvent::MouseButtonDblClick) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tabulon
