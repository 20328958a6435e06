#pragma once
// What the main window and its pages share, without any widget: the result table
// model, the settings read from Config.dat, the unit price and customer texts, the
// batches of rows under way, the busy flag of a running scan and the status
// line's text. Pages and dialogs take a MainState& (or functions bound to it) and
// change the table only through its operations; the window shows what its
// signals announce. Tests drive it without a window.
//
// Every table operation first emits commitEditsRequested(), so that a view with an
// open cell edit writes it into the model before the operation reads the rows.

#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scan/scan_job.h"
#include "core/settings/app_settings.h"
#include "core/status.h"
#include "core/table/result_table.h"
#include "gui/state/row_batch.h"
#include "gui/state/settings_store.h"

namespace tabulon {

class CustomerPrices;
class ResultTableModel;

class MainState : public QObject {
  Q_OBJECT

 public:
  // Reads Config.dat of settingsDir into settings() and applies unit, decimals
  // and the warning colour to the model.
  explicit MainState(std::filesystem::path settingsDir, QObject* parent = nullptr);
  ~MainState() override;

  // --- Files -----------------------------------------------------------------
  const std::filesystem::path& settingsDir() const { return m_store.dir(); }
  std::filesystem::path configPath() const { return m_store.configPath(); }
  std::filesystem::path customerPath() const { return m_store.customerPath(); }
  // Config.dat as stored (the settings dialog shows its texts as they stand).
  ProfileFile ConfigFile() const { return m_store.ConfigFile(); }

  // --- State -----------------------------------------------------------------
  ResultTableModel& model() const { return *m_model; }
  const ResultTable& table() const;
  // The settings as loaded and changed since; change them through the setters
  // below or, for the fields without one (print texts, alert fields, run-by-menu),
  // through UpdateSettings.
  const MainSettings& settings() const { return m_settings; }
  // Replaces the fields a dialog edits and applies the warning settings to the
  // rows; emits settingsChanged.
  void UpdateSettings(const MainSettings& settings);

  // What the unit price box shows; operations that use a unit price read it, with
  // full-width digits, point and signs as ASCII.
  QString unitPriceText() const { return m_unitPriceText; }
  void SetUnitPriceText(const QString& text);
  // The unit price a batch started now gets: the text, cut to the stored length.
  std::string UnitPriceForRows() const;

  // The customer selector's text, as typed or chosen.
  QString customerName() const { return m_customerName; }
  void SetCustomerName(const QString& name);

  // True while a scan runs (the scan page says so): the table commands are off
  // meanwhile.
  bool isBusy() const { return m_busy; }
  void SetBusy(bool busy);

  QString statusText() const { return m_statusText; }
  void SetStatusText(const QString& text);

  // --- Batches of rows ---------------------------------------------------------
  // A page starts a batch when the user gives the command, hands it the measured
  // pictures, and finishes it. The unit price is read at the start.
  BatchId StartBatch(BatchKind kind);
  // Appends the pictures as rows at the batch's price; views learn of them in
  // groups. A scan's rows count in the totals at once. A pick's pictures that
  // come while a scan batch is open wait, and follow the scan's rows when it
  // finishes. A batch not started, or finished, takes nothing.
  void AddPictures(BatchId batch, std::vector<ScannedPicture> pictures);
  // Ends the batch: merges as the merge options say, then recomputes the totals.
  // A pick that ends while a scan batch is open ends after the scan's.
  void FinishBatch(BatchId batch);

  // --- Table operations ------------------------------------------------------
  // Row operations; a row out of range changes nothing.
  void ApplyPriceToSelectedRow(int row);
  void ApplyPriceToAllRows();
  void DeleteRow(int row);
  void ClearTable();
  // Returns the new row's index.
  int AddEmptyRow();
  // A customer's stored price goes to the unit price and onto every row; false
  // (and nothing changed) for a name CustomInfo.dat does not hold, and for the
  // selector's last item. The price is the one stored now (SettingsStore::
  // CustomerPrice).
  bool ChooseCustomer(const QString& name);
  // Prices read on a worker (with the names of the customer selector), held for
  // the choices that follow.
  void AdoptCustomerPrices(std::shared_ptr<const CustomerPrices> prices);
  // The customer selector's last item, "添加新客户...", which opens the
  // customer dialog; compared without regard to letter case.
  static QString AddCustomerItemText();
  static bool IsAddCustomerItem(const QString& text);

  // --- Settings changed at once (each emits settingsChanged) ------------------
  // The two merge options are exclusive; each switch is written to Config.dat at
  // once. The option holds even when the write fails; the status says why.
  Status ToggleMergeSameSize();
  Status ToggleMergeSameFolder();
  void SetUnit(DisplayUnit unit);
  void SetAreaDecimals(int decimals);
  void SetAmountDecimals(int decimals);
  // column 1 to 12; width 0 hides the column. Emits columnWidthChanged when the
  // width differs from the one held.
  void SetColumnWidth(int column, int width);
  // The warning switch and resolution of settings() go to the rows' colours.
  void ApplyAlertSettings();

  // The browse page's "缩略图" switch, written by SaveColumnWidths.
  void SetListThumbnails(bool on);

  // Writes the twelve column widths and the thumbnail switch to Config.dat.
  Status SaveColumnWidths();
  // At closing: the column widths and the thumbnail switch as above, and the
  // window's place, in one write.
  Status SaveAtClose(const WindowPlace& window);
  // The folder the next export's save dialog opens in; kept in Config.dat.
  Status RememberExportFolder(const std::filesystem::path& folder);
  // Writes entries to Config.dat; a failure is also put into the status line.
  Status WriteConfig(const ProfileEntries& entries);

  // Asks views to write an open cell edit into the model (emits
  // commitEditsRequested); the table operations do it themselves.
  void CommitOpenEdits();

 Q_SIGNALS:
  void settingsChanged();
  void columnWidthChanged(int column, int width);
  void unitPriceChanged(const QString& text);
  void customerNameChanged(const QString& name);
  void busyChanged(bool busy);
  void statusChanged(const QString& text);
  // The three totals texts (and with them the row colours) were recomputed.
  void totalsChanged();
  void commitEditsRequested();
  // The rows were emptied (the preview has nothing to show).
  void tableCleared();

 private:
  struct Batch {
    BatchId id = 0;
    BatchKind kind = BatchKind::Pick;
    std::string unitPrice;
    // A pick's pictures held while a scan batch is open, and whether it ended.
    std::vector<ScannedPicture> waiting;
    bool finished = false;
  };
  Batch* FindBatch(BatchId id);
  bool ScanBatchOpen() const;
  void AddRows(std::vector<ScannedPicture> pictures, const std::string& unitPrice);
  void EndBatch();
  // After a scan batch: the picks that waited for it, in the order they started.
  void AddWaitingPicks();
  Status ReportWrite(Status status);
  QString PriceText() const;

  SettingsStore m_store;
  MainSettings m_settings;
  ResultTableModel* m_model;
  QString m_unitPriceText = QStringLiteral("50.00");
  QString m_customerName;
  std::vector<Batch> m_batches;  // in the order they started
  BatchId m_lastBatch = 0;
  QString m_statusText = QStringLiteral("状态：就绪");
  bool m_busy = false;
};

}  // namespace tabulon
