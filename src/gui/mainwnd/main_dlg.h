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

#include "core/settings/app_settings.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace tabulon {

class CLinkLabel;
class CResultList;
class CScanPageDlg;
class Desktop;
class ExportCommands;
class MiddleArea;
class PreviewPane;
class RegistrarLauncher;
class ResultTableModel;

// A plain top-level widget rather than a dialog: Enter and Escape have no
// default meaning here, so one key press never closes the window and loses the table.
class CMainDlg : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Orvane图片尺寸统计工具 1.2";

  CMainDlg(std::filesystem::path settingsDir, std::filesystem::path startFolder,
           QWidget* parent = nullptr);
  ~CMainDlg() override;

  // Replaces the desktop that files and addresses are handed to (tests).
  void SetDesktop(std::shared_ptr<Desktop> desktop);
  Desktop& desktop() { return *m_desktop; }

  const std::filesystem::path& startFolder() const { return m_startFolder; }
  const std::filesystem::path& settingsDir() const { return m_settingsDir; }
  std::filesystem::path configPath() const;
  std::filesystem::path customerPath() const;

  ResultTableModel* model() const { return m_model; }
  CResultList* resultList() const { return m_list; }
  QTabWidget* tabs() const { return m_tabs; }
  MainSettings& settings() { return m_settings; }

  // The unit price box's text, as the operations that use a unit price read it.
  QString UnitPriceText() const;
  void SetStatusText(const QString& text);

  CScanPageDlg* scanPage() const { return m_scanPage; }
  // While a scan runs, the commands that change the table are off
  // (main_dlg_scan.cpp); on again, each comes back as it was before.
  void SetTableCommandsEnabled(bool on);
  bool TableCommandsEnabled() const { return m_tableCommandsEnabled; }

  // Reads Config.dat into the settings fields and applies widths and titles.
  void LoadSettings();
  // Writes the twelve column widths and the thumbnail switch to Config.dat.
  void SaveColumnWidths();
  // Fills the customer selector from CustomInfo.dat; nothing selected afterwards.
  void FillCustomerSelector();
  // Shows or hides the preview pane.
  void SetPreviewVisible(bool on);

  // Changes the settings dialog makes at once.
  void SetColumnWidth(int column, int width);
  void SetDisplayUnit(DisplayUnit unit);
  void SetAreaDecimals(int decimals);
  void SetAmountDecimals(int decimals);
  // After the settings dialog: the warning switch and resolution of the settings
  // fields go to the table, and the row colours are rebuilt.
  void ApplyAlertSettings();

  // Replaces the starter of the folder-action registrar (tests).
  void SetRegistrarLauncher(std::shared_ptr<RegistrarLauncher> launcher);
  // Row operations (main_dlg_rows.cpp). Each one commits an open cell edit first.
  // The picture pages add rows one by one and end each batch with FinishBatch.
  void AddPictureRow(std::string folderLabel, std::string fileName, std::string folderPath,
                     double widthCm, double heightCm, double pixelWidth, double pixelHeight,
                     double resolution, std::string unitPrice);
  void FinishBatch();
  void ApplyPriceToSelectedRow();
  void ApplyPriceToAllRows();
  void DeleteSelectedRow();
  void ClearTable();
  void AddEmptyRow();
  // The two merge options are exclusive; each switch is saved at once.
  void ToggleMergeSameSize();
  void ToggleMergeSameFolder();
  void OpenSelectedFile();
  void OpenSelectedFolder();
  // A customer chosen in the selector: its stored price goes to the unit price
  // box and onto every row. Unknown names change nothing.
  void ChooseCustomer(const QString& name);

 public Q_SLOTS:
  void OpenSettings();
  void ShowAbout();
  void OpenHomePage();

 protected:
  // The first showing posts the scan of the start folder.
  void showEvent(QShowEvent* event) override;
  // Keeps cells from being edited while a scan runs.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildTopRow();
  QWidget* BuildTotalsRow();
  void BuildTabs();
  void BuildMenus();
  void OnListClicked(const QModelIndex& index);
  void UpdateTotalsLabels();
  void ConnectRowOperations();
  void SyncMergeChecks();
  void SaveMergeOptions();

  std::filesystem::path m_settingsDir;
  std::filesystem::path m_startFolder;
  MainSettings m_settings;
  std::shared_ptr<Desktop> m_desktop;
  std::shared_ptr<RegistrarLauncher> m_registrar;
  bool m_saved = false;
  bool m_shown = false;
  bool m_tableCommandsEnabled = true;
  std::vector<QPointer<QWidget>> m_lockedCommands;
  CScanPageDlg* m_scanPage = nullptr;

  ResultTableModel* m_model = nullptr;
  CResultList* m_list = nullptr;
  PreviewPane* m_preview = nullptr;
  MiddleArea* m_middle = nullptr;
  QTabWidget* m_tabs = nullptr;
  QLineEdit* m_unitPrice = nullptr;
  QComboBox* m_customers = nullptr;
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
