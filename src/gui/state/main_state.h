#pragma once
// What the main window and its pages share, without any widget: the result table
// model, the settings read from Config.dat, the unit price and customer texts, the
// busy flag of a running scan and the status line's text. Pages and dialogs take a
// MainState& and change the table only through its operations; the window shows
// what its signals announce. Tests drive it without a window.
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
  const std::filesystem::path& settingsDir() const { return m_settingsDir; }
  std::filesystem::path configPath() const;    // Config.dat
  std::filesystem::path customerPath() const;  // CustomInfo.dat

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
  // The unit price a new batch of rows gets: the text, cut to the stored length.
  std::string UnitPriceForRows() const;

  // The customer selector's text, as typed or chosen.
  QString customerName() const { return m_customerName; }
  void SetCustomerName(const QString& name);

  // True while a scan runs: the table commands are off meanwhile.
  bool isBusy() const { return m_busy; }
  void SetBusy(bool busy);

  QString statusText() const { return m_statusText; }
  void SetStatusText(const QString& text);

  // --- Table operations ------------------------------------------------------
  // Appends measured pictures, each at unitPrice; views learn of them in batches.
  // The totals take in the new rows at once (a scan hands its rows over this way).
  void AddPictures(const std::vector<ScannedPicture>& pictures, const std::string& unitPrice);
  void AddPicture(const ScannedPicture& picture, const std::string& unitPrice);
  // Ends a batch: merges as the merge options say, then recomputes the totals.
  void FinishBatch();
  // Row operations; a row out of range changes nothing.
  void ApplyPriceToSelectedRow(int row);
  void ApplyPriceToAllRows();
  void DeleteRow(int row);
  void ClearTable();
  // Returns the new row's index.
  int AddEmptyRow();
  // A customer's stored price goes to the unit price and onto every row; false
  // (and nothing changed) for a name CustomInfo.dat does not hold, and for the
  // selector's last item. The price is the one stored now: the prices held are
  // used while the file is the version they were read from, else the file is
  // read again.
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
  Status ReportWrite(Status status);
  QString PriceText() const;

  std::filesystem::path m_settingsDir;
  MainSettings m_settings;
  ResultTableModel* m_model;
  QString m_unitPriceText = QStringLiteral("50.00");
  QString m_customerName;
  std::shared_ptr<const CustomerPrices> m_customerPrices;
  QString m_statusText = QStringLiteral("状态：就绪");
  bool m_busy = false;
};

}  // namespace tabulon
