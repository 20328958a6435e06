#pragma once
// The main window: top buttons with their menus, the customer selector, the tab
// strip with the three pages, the totals row with the unit price box, the result
// list with the optional preview pane, and the status line.

#include <QPointer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/status.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStringListModel;
class QTabWidget;
class QToolButton;

namespace tabulon {

class CBrowsePageDlg;
class CCalcPageDlg;
class ChoiceComboBox;
class CLinkLabel;
class CPrintFrm;
class CResultList;
class CustomerPrompts;
class MainState;
class CScanPageDlg;
class Desktop;
class ExportCommands;
class MiddleArea;
class PreviewPane;
class GuiPoster;
class RegistrarLauncher;
struct BrowsePageInputs;

// A plain top-level widget rather than a dialog: Enter and Escape have no
// default meaning here, so one key press never closes the window and loses the table.
//
// The window shows a MainState it owns: the pages and dialogs get that state, never
// the window.
class CMainDlg : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Orvane图片尺寸统计工具 1.2";

  // Reads Config.dat and CustomInfo.dat of settingsDir; startFolder, when not
  // empty, is scanned once the window first shows.
  CMainDlg(std::filesystem::path settingsDir, std::filesystem::path startFolder,
           QWidget* parent = nullptr);
  ~CMainDlg() override;

  MainState& state() { return *m_state; }

  // Replaces the desktop that files and addresses are handed to (tests).
  void SetDesktop(std::shared_ptr<Desktop> desktop);
  Desktop& desktop() { return *m_desktop; }

  CResultList* resultList() const { return m_list; }
  QTabWidget* tabs() const { return m_tabs; }
  CScanPageDlg* scanPage() const { return m_scanPage; }
  CBrowsePageDlg* browsePage() const { return m_browsePage; }
  CCalcPageDlg* calcPage() const { return m_calcPage; }
  // The open print preview's job and frame; null when no preview is open.
  CPrintFrm* printFrame() const;

  // Replaces the customer dialog's file dialogs and message boxes (tests); the
  // window keeps them for every later opening.
  void SetCustomerPrompts(std::shared_ptr<CustomerPrompts> prompts);

  // Off while the state is busy (a scan runs); on again, each command comes back
  // as it was before.
  bool TableCommandsEnabled() const { return m_tableCommandsEnabled; }

  // Fills the customer selector from CustomInfo.dat, read on a worker: at once
  // the selector holds only "添加新客户..." and its text is cleared; the names
  // come in front of it when the file has been read (a later fill replaces an
  // earlier one still being read). Nothing is selected afterwards.
  void FillCustomerSelector();
  // True while a fill of the selector waits for its worker.
  bool CustomerListPending() const { return m_customerFillsPending > 0; }
  // Shows or hides the preview pane.
  void SetPreviewVisible(bool on);

  // The commands that act on the selected row (main_dlg_rows.cpp).
  void ApplyPriceToSelectedRow();
  void DeleteSelectedRow();
  void AddEmptyRow();
  void OpenSelectedFile();
  void OpenSelectedFolder();
  // The merge menu's switches; a failed write of Config.dat is shown in a box.
  void ToggleMergeSameSize();
  void ToggleMergeSameFolder();
  // The program ends on a termination signal: nobody may be there to answer a
  // box, so a failed save at closing goes to the log only.
  void SetEndingBySignal() { m_endingBySignal = true; }

 public Q_SLOTS:
  void OpenSettings();
  // The customer dialog, modal; afterwards the selector is filled again from
  // CustomInfo.dat with nothing selected.
  void OpenCustomerDialog();
  // The "打印" command: an open cell edit is committed, then the table goes to
  // the print preview; nothing while a scan runs.
  void Print();
  void ShowAbout();
  void OpenHomePage();

 protected:
  // The first showing posts the scan of the start folder.
  void showEvent(QShowEvent* event) override;
  // Keeps cells from being edited while a scan runs.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Writes the column widths and the window's place to Config.dat, once; a
  // failed write is shown in a box before the window closes.
  void closeEvent(QCloseEvent* event) override;

 public:
  // A stored window rectangle made to fit the available area of a screen: no
  // larger than it (but at least minimum, when that fits), moved inside it.
  static QRect FitToScreen(QRect stored, QRect available, QSize minimum);

 private:
  QWidget* BuildTopRow();
  QWidget* BuildTotalsRow();
  void BuildTabs();
  BrowsePageInputs BrowseInputs();
  void OnCustomerActivated(int index);
  void BuildMenus();
  // The preview shows the picture of that row (-1: none).
  void ShowPreviewOfRow(int row);
  // The place and size of the last run, fitted to the screen that shows the window.
  void RestorePlace();
  void UpdateTotalsLabels();
  void ConnectState();
  void ConnectRowOperations();
  void SyncMergeChecks();
  void SetTableCommandsEnabled(bool on);
  // A write the user just asked for failed: a box names the file and the reason.
  void ReportWriteFailure(const Status& status);

  std::unique_ptr<MainState> m_state;
  std::filesystem::path m_startFolder;
  std::shared_ptr<Desktop> m_desktop;
  std::shared_ptr<RegistrarLauncher> m_registrar;
  bool m_saved = false;
  bool m_endingBySignal = false;
  bool m_shown = false;
  bool m_tableCommandsEnabled = true;
  // Set while a width from the state is put into the list, so that the list's
  // resize signal does not hand it back.
  bool m_applyingWidth = false;
  std::vector<QPointer<QWidget>> m_lockedCommands;
  CScanPageDlg* m_scanPage = nullptr;
  CBrowsePageDlg* m_browsePage = nullptr;
  CCalcPageDlg* m_calcPage = nullptr;
  QPointer<CPrintFrm> m_printFrame;
  std::shared_ptr<CustomerPrompts> m_customerPrompts;

  CResultList* m_list = nullptr;
  PreviewPane* m_preview = nullptr;
  MiddleArea* m_middle = nullptr;
  QTabWidget* m_tabs = nullptr;
  QLineEdit* m_unitPrice = nullptr;
  ChoiceComboBox* m_customers = nullptr;
  // The selector's items: one list set at once costs little however long it is.
  QStringListModel* m_customerNames = nullptr;
  std::shared_ptr<GuiPoster> m_customerPoster;
  unsigned m_customerFill = 0;  // the latest fill; older workers' lists are dropped
  int m_customerFillsPending = 0;
  QCheckBox* m_previewBox = nullptr;
  QLabel* m_status = nullptr;
  std::array<CLinkLabel*, 3> m_totals{};  // quantity, area, amount

  QToolButton* m_settingsButton = nullptr;
  QToolButton* m_printButton = nullptr;
  QToolButton* m_exportButton = nullptr;
  QToolButton* m_mergeButton = nullptr;
  QToolButton* m_applyButton = nullptr;
  QToolButton* m_deleteButton = nullptr;
  QToolButton* m_clearButton = nullptr;
  QToolButton* m_addRowButton = nullptr;

  ExportCommands* m_exportCommands = nullptr;
  QAction* m_exportText = nullptr;
  QAction* m_exportExcel = nullptr;
  QAction* m_mergeSameSize = nullptr;
  QAction* m_mergeSameFolder = nullptr;
  QAction* m_applyRow = nullptr;
  QAction* m_applyAll = nullptr;
};

}  // namespace tabulon
