/*
 * Keeps the window's shared state and sends every table change to the ResultTableModel it owns,
 * asking views to commit open cell edits first. Rows come in batches: StartBatch fixes the unit
 * price, AddPictures appends rows, and FinishBatch merges and totals them. A pick batch that
 * overlaps an open scan batch holds its pictures in its waiting list, and AddWaitingPicks replays
 * them once the scan has finished. Setting changes update m_settings, push the value into the
 * model and emit settingsChanged; the Toggle and Save methods also write Config.dat through
 * m_store and report failures on the status line.
 */
#include "gui/state/main_state.h"

#include <algorithm>
#include <utility>

#include "core/settings/table_settings.h"
#include "core/text/number_text.h"
#include "core/fs/path_text.h"
#include "gui/state/result_table_model.h"

namespace tabulon {

// m_model has this as its Qt parent, so it is deleted with the state. m_store is declared before
// m_settings and m_model, so it is built before the body loads settings from it.
MainState::MainState(std::filesystem::path settingsDir, QObject* parent)
    : QObject(parent), m_store(std::move(settingsDir)), m_model(new ResultTableModel(this)) {
  setObjectName(QStringLiteral("mainState"));
  m_settings = m_store.LoadSettings();
  m_model->ApplySettings(m_settings);
  // Relays the model's signal, so views can listen to the state alone.
  connect(m_model, &ResultTableModel::totalsChanged, this, &MainState::totalsChanged);
}

MainState::~MainState() = default;

const ResultTable& MainState::table() const { return m_model->table(); }

// All of m_settings is replaced, but only the alert fields are pushed to the model here. Unit and
// decimals reach the model only through SetUnit and the decimal setters.
void MainState::UpdateSettings(const MainSettings& settings) {
  m_settings = settings;
  ApplyAlertSettings();
  Q_EMIT settingsChanged();
}

void MainState::SetUnitPriceText(const QString& text) {
  // The signal fires only when the text actually changes.
  if (text == m_unitPriceText) return;
  m_unitPriceText = text;
  Q_EMIT unitPriceChanged(text);
}

QString MainState::PriceText() const {
  // The normalised text, so the model receives ASCII digits, point and signs.
  return QString::fromStdString(AsciiNumberText(m_unitPriceText.toStdString()));
}

std::string MainState::UnitPriceForRows() const {
  return UnitPriceForNewRows(AsciiNumberText(m_unitPriceText.toStdString()));
}

void MainState::SetCustomerName(const QString& name) {
  if (name == m_customerName) return;
  m_customerName = name;
  Q_EMIT customerNameChanged(name);
}

void MainState::SetBusy(bool busy) {
  if (busy == m_busy) return;
  m_busy = busy;
  Q_EMIT busyChanged(busy);
}

void MainState::SetStatusText(const QString& text) {
  if (text == m_statusText) return;
  m_statusText = text;
  Q_EMIT statusChanged(text);
}

void MainState::CommitOpenEdits() { Q_EMIT commitEditsRequested(); }

// m_lastBatch starts at 0 and is incremented first, so the first batch gets id 1 and no batch ever
// gets 0. The price is read now, so later edits to the price box do not change this batch's rows.
BatchId MainState::StartBatch(BatchKind kind) {
  Batch batch;
  batch.id = ++m_lastBatch;
  batch.kind = kind;
  batch.unitPrice = UnitPriceForRows();
  m_batches.push_back(std::move(batch));
  return m_lastBatch;
}

MainState::Batch* MainState::FindBatch(BatchId id) {
  auto it = std::find_if(m_batches.begin(), m_batches.end(), [id](const Batch& b) { return b.id == id; });
  // The pointer is into m_batches, so any push_back or erase on the vector invalidates it.
  return it == m_batches.end() ? nullptr : &*it;
}

bool MainState::ScanBatchOpen() const {
  return std::any_of(m_batches.begin(), m_batches.end(),
                     [](const Batch& b) { return b.kind == BatchKind::Scan; });
}

void MainState::AddPictures(BatchId id, std::vector<ScannedPicture> pictures) {
  Batch* batch = FindBatch(id);
  if (!batch) return;
  if (batch->kind == BatchKind::Pick && ScanBatchOpen()) {
    // Its rows would fall between the scan's.
    for (ScannedPicture& p : pictures) batch->waiting.push_back(std::move(p));
    return;
  }
  // Either a scan batch, or a pick with no scan batch open: its rows go straight into the model.
  AddRows(std::move(pictures), batch->unitPrice);
  // The totals shown while a scan runs follow its rows.
  if (batch->kind == BatchKind::Scan) m_model->UpdateTotalsOfAppendedRows();
}

void MainState::FinishBatch(BatchId id) {
  Batch* batch = FindBatch(id);
  if (!batch) return;
  const bool scan = batch->kind == BatchKind::Scan;
  // The pick is only marked finished; AddWaitingPicks erases and ends it after the scan has
  // finished.
  if (!scan && ScanBatchOpen()) {
    batch->finished = true;
    return;
  }
  // Turns the pointer back into an index. The erase comes before AddWaitingPicks so that
  // ScanBatchOpen no longer sees this scan.
  m_batches.erase(m_batches.begin() + (batch - m_batches.data()));
  EndBatch();
  // Only a finishing scan can release picks that are waiting.
  if (scan) AddWaitingPicks();
}

void MainState::AddRows(std::vector<ScannedPicture> pictures, const std::string& unitPrice) {
  for (ScannedPicture& p : pictures) m_model->AddPicture(std::move(p), unitPrice);
}

void MainState::EndBatch() {
  CommitOpenEdits();
  m_model->FinishBatch(MergeModeOf(m_settings));
}

void MainState::AddWaitingPicks() {
  std::size_t i = 0;
  // Example: the batches are [Pick A finished with 3 waiting, Pick B open with 2 waiting]. A's 3
  // rows are added and A is erased and ended; B's 2 rows are added and i moves past B, which stays
  // open and receives later pictures directly. The loop stops early if another scan batch is still
  // open.
  while (i < m_batches.size() && !ScanBatchOpen()) {
    Batch& batch = m_batches[i];
    if (batch.kind != BatchKind::Pick) {
      ++i;
      continue;
    }
    // std::exchange empties waiting, so the same pictures are never added twice.
    AddRows(std::exchange(batch.waiting, {}), batch.unitPrice);
    if (!batch.finished) {
      ++i;
      continue;
    }
    // i is not advanced, because the next batch moves into slot i.
    m_batches.erase(m_batches.begin() + static_cast<std::ptrdiff_t>(i));
    EndBatch();
  }
}

void MainState::ApplyPriceToSelectedRow(int row) {
  CommitOpenEdits();
  // A negative row is dropped here; the model checks the upper bound.
  if (row >= 0) m_model->ApplyPriceToSelectedRow(row, PriceText());
}

void MainState::ApplyPriceToAllRows() {
  CommitOpenEdits();
  m_model->ApplyPriceToAllRows(PriceText());
}

void MainState::DeleteRow(int row) {
  CommitOpenEdits();
  if (row >= 0) m_model->DeleteRow(row);
}

void MainState::ClearTable() {
  CommitOpenEdits();
  m_model->ClearTable();
  Q_EMIT tableCleared();
}

int MainState::AddEmptyRow() {
  CommitOpenEdits();
  return m_model->AddEmptyRow(PriceText());
}

QString MainState::AddCustomerItemText() { return QStringLiteral("添加新客户..."); }

bool MainState::IsAddCustomerItem(const QString& text) {
  // Case-insensitive, so a typed name that differs from the item only in letter case counts as the
  // item.
  return text.compare(AddCustomerItemText(), Qt::CaseInsensitive) == 0;
}

bool MainState::ChooseCustomer(const QString& name) {
  if (IsAddCustomerItem(name)) return false;
  const std::optional<std::string> price = m_store.CustomerPrice(name.toStdString());
  if (!price) return false;
  // The customer's price goes into the price box, then onto every row through PriceText.
  SetUnitPriceText(QString::fromStdString(*price));
  ApplyPriceToAllRows();
  return true;
}

void MainState::AdoptCustomerPrices(std::shared_ptr<const CustomerPrices> prices) {
  m_store.AdoptCustomerPrices(std::move(prices));
}

Status MainState::ToggleMergeSameSize() {
  // Turning one option on or off also clears the other. Both keys are written so that the file
  // matches m_settings.
  m_settings.mergeSameSize = !m_settings.mergeSameSize;
  m_settings.mergeSameFolder = false;
  Q_EMIT settingsChanged();
  return WriteConfig({{keys::kMergeSameSize.name, m_settings.mergeSameSize ? "1" : "0"},
                      {keys::kMergeSameFolder.name, "0"}});
}

Status MainState::ToggleMergeSameFolder() {
  m_settings.mergeSameFolder = !m_settings.mergeSameFolder;
  m_settings.mergeSameSize = false;
  Q_EMIT settingsChanged();
  return WriteConfig({{keys::kMergeSameSize.name, "0"},
                      {keys::kMergeSameFolder.name, m_settings.mergeSameFolder ? "1" : "0"}});
}

void MainState::SetUnit(DisplayUnit unit) {
  m_settings.unit = unit;
  // RefreshAllRows recomputes the row texts in the new unit.
  m_model->SetUnit(unit);
  m_model->RefreshAllRows();
  Q_EMIT settingsChanged();
}

void MainState::SetAreaDecimals(int decimals) {
  // The clamped value is stored, so m_settings and the model hold the same number of decimals.
  m_settings.areaDecimals = ClampDecimals(decimals, kAreaDecimalsMax);
  m_model->SetAreaDecimals(m_settings.areaDecimals);
  m_model->RefreshAllRows();
  Q_EMIT settingsChanged();
}

void MainState::SetAmountDecimals(int decimals) {
  m_settings.amountDecimals = ClampDecimals(decimals, kAmountDecimalsMax);
  m_model->SetAmountDecimals(m_settings.amountDecimals);
  m_model->RefreshAllRows();
  Q_EMIT settingsChanged();
}

void MainState::SetColumnWidth(int column, int width) {
  // Columns are 1-based: column 12 maps to columnWidths[11]. A negative width is stored as 0,
  // which hides the column.
  if (column < 1 || column > kStoredColumnCount) return;
  width = std::max(width, 0);
  int& held = m_settings.columnWidths[static_cast<std::size_t>(column - 1)];
  if (held == width) return;
  held = width;
  Q_EMIT columnWidthChanged(column, width);
  Q_EMIT settingsChanged();
}

void MainState::ApplyAlertSettings() {
  m_model->SetAlert(m_settings.alertColor, m_settings.alertResolution);
  // The warning switch or resolution may have changed: colour the rows anew.
  m_model->MarkLowResolutionRows();
}

void MainState::SetListThumbnails(bool on) {
  if (on == m_settings.listThumbnails) return;
  m_settings.listThumbnails = on;
  Q_EMIT settingsChanged();
}

Status MainState::SaveColumnWidths() {
  return WriteConfig(ColumnWidthEntries(m_settings.columnWidths, m_settings.listThumbnails));
}

Status MainState::SaveAtClose(const WindowPlace& window) {
  m_settings.window = window;
  ProfileEntries entries = ColumnWidthEntries(m_settings.columnWidths, m_settings.listThumbnails);
  // The window entries are appended after the column entries, and everything goes to Config.dat in
  // a single write.
  for (auto& entry : WindowPlaceEntries(window)) entries.push_back(std::move(entry));
  return WriteConfig(entries);
}

Status MainState::RememberExportFolder(const std::filesystem::path& folder) {
  m_settings.lastExportFolder = PathText(folder);
  return WriteConfig({{keys::kLastExportFolder.name, m_settings.lastExportFolder}});
}

Status MainState::WriteConfig(const ProfileEntries& entries) {
  return ReportWrite(m_store.WriteSettings(entries));
}

Status MainState::ReportWrite(Status status) {
  // On failure the message is shown on the status line; the status is still returned so the caller
  // can act on it.
  if (!status) {
    SetStatusText(QStringLiteral("状态：无法保存设置：%1").arg(QString::fromStdString(status.message)));
  }
  return status;
}

}  // namespace tabulon
