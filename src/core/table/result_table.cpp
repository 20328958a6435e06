/*
 * Builds and recomputes rows whose sizes, areas and amounts are stored as texts. A new row gets
 * its centimetre cells first; WriteDisplaySize derives the shown width and height from them,
 * PieceArea the area and the amount follows from that. An edit goes the other way: RecalcRow
 * rebuilds the centimetre cells from the edited display texts before pricing. Adding rows leaves
 * totals and colours alone, so callers end with UpdateTotalsOfAppendedRows, UpdateTotals or
 * FinishBatch; totalledRows_ records how many rows the sums already cover.
 */
#include "core/table/result_table.h"
#include "core/units.h"

#include <algorithm>
#include <cmath>

#include "core/text/number_text.h"

namespace tabulon {

namespace {


// Cells count with their finite value: "nan", "inf" and the like count as 0.
double Value(const std::string& text) { return ParseFiniteNumber(text); }

// A result that overflowed (a width of 1e308 squared) counts as 0 as well.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

}  // namespace

// Column must lie in 0 to 14, since the title array is indexed unchecked.
std::string ResultTable::ColumnTitle(int column) const {
  if (column == kColWidth) return std::string(UnitInfo(unit_).widthTitle);
  if (column == kColHeight) return std::string(UnitInfo(unit_).heightTitle);
  return std::string(kResultColumns[static_cast<std::size_t>(column)].title);
}

// SetAreaDecimals(9) stores 6 and SetAreaDecimals(-1) stores 0, so FormatFixed never sees a count
// outside the limits.
void ResultTable::SetAreaDecimals(int decimals) { areaDecimals_ = std::clamp(decimals, 0, kAreaDecimalsMax); }

void ResultTable::SetAmountDecimals(int decimals) { amountDecimals_ = std::clamp(decimals, 0, kAmountDecimalsMax); }

// rowColors_ can be shorter than rows_ after rows were appended and before totals ran; such rows
// report no colour.
std::optional<Rgb> ResultTable::RowColor(std::size_t row) const {
  return row < rowColors_.size() ? rowColors_[row] : std::nullopt;
}

double ResultTable::UnitFactor() const { return UnitInfo(unit_).factorFromCm; }

std::string ResultTable::AreaText(double area) const {
  return FormatFixed(Finite(area), areaDecimals_);
}

std::string ResultTable::AmountText(double amount) const {
  return FormatFixed(Finite(amount), amountDecimals_);
}

// Reads the two-decimal centimetre texts, so 150 cm shown in metres gives 1.5 and then "1.50".
void ResultTable::WriteDisplaySize(ResultRow& row) const {
  const double factor = UnitFactor();
  row[kColWidth] = FormatFixed(Finite(Value(row[kColWidthCm]) * factor), 2);
  row[kColHeight] = FormatFixed(Finite(Value(row[kColHeightCm]) * factor), 2);
}

// The centimetre and metre cases multiply the display texts, so the area agrees with what is
// shown: "1.00" × "0.50" metres gives 0.5 m².
double ResultTable::PieceArea(const ResultRow& row) const {
  switch (unit_) {
    case DisplayUnit::Metre:
      // The metre texts, already rounded to two decimals, are multiplied.
      return Value(row[kColWidth]) * Value(row[kColHeight]);
    // Inch texts are rounded further from the true size, so the centimetre texts are used instead.
    case DisplayUnit::Inch:
      // From the centimetre columns, not from the inch texts.
      return Value(row[kColWidthCm]) * Value(row[kColHeightCm]) * kSquareMetresPerSquareCm;
    case DisplayUnit::Centimetre:
      break;
  }
  return Value(row[kColWidth]) * Value(row[kColHeight]) * kSquareMetresPerSquareCm;
}

// With a warning resolution of 254, "200" is low and "254" is not; an empty or non-numeric cell
// reads as 0 and is low.
bool ResultTable::IsLowResolution(const ResultRow& row) const {
  // A vector page has no resolution to be low.
  if (IsVectorPageRow(row)) return false;
  // Strict: a row exactly at the warning resolution is not coloured.
  return static_cast<double>(alertResolution_) > Value(row[kColResolution]);
}

// Pixel size becomes "W×H" with no decimals.
void ResultTable::AddPictureRow(std::string folderLabel, std::string fileName,
                                std::string folderPath, double widthCm, double heightCm,
                                double pixelWidth, double pixelHeight, double resolution,
                                std::string unitPrice) {
  std::string pixels = FormatFixed(pixelWidth, 0);
  pixels += "×";
  pixels += FormatFixed(pixelHeight, 0);
  AddMeasuredRow(std::move(folderLabel), std::move(fileName), std::move(folderPath), widthCm,
                 heightCm, std::move(pixels), FormatFixed(resolution, 0), std::move(unitPrice));
}

// Vector pages get an empty resolution cell.
void ResultTable::AddVectorPageRow(std::string folderLabel, std::string fileName,
                                   std::string folderPath, double widthCm, double heightCm,
                                   int page, int pageCount, std::string unitPrice) {
  AddMeasuredRow(std::move(folderLabel), PageRowName(std::move(fileName), page, pageCount),
                 std::move(folderPath), widthCm, heightCm, std::string(kVectorPageText),
                 std::string(), std::move(unitPrice));
}

// Order matters: centimetre cells before WriteDisplaySize, display texts before PieceArea. The
// quantity is 1, so the piece area is the row area, priced unrounded. The row number is the new
// row count, 1-based.
void ResultTable::AddMeasuredRow(std::string folderLabel, std::string fileName,
                                 std::string folderPath, double widthCm, double heightCm,
                                 std::string pixelSize, std::string resolution,
                                 std::string unitPrice) {
  ResultRow& row = rows_.emplace_back();
  row[kColNumber] = std::to_string(rows_.size());
  row[kColFolderName] = std::move(folderLabel);
  row[kColFileName] = std::move(fileName);
  row[kColWidthCm] = FormatFixed(widthCm, 2);
  row[kColHeightCm] = FormatFixed(heightCm, 2);
  row[kColQuantity].assign(1, '1');  // assign(): GCC 12 warns falsely on = "1"
  row[kColPixelSize] = std::move(pixelSize);
  row[kColResolution] = std::move(resolution);
  row[kColColorDepth] = std::string("24位");
  row[kColUnitPrice] = std::move(unitPrice);
  row[kColFolderPath] = std::move(folderPath);
  WriteDisplaySize(row);
  const double area = PieceArea(row);
  row[kColArea] = AreaText(area);
  row[kColAmount] = AmountText(area * Value(row[kColUnitPrice]));
}

// An out-of-range index does nothing. In centimetres the typed texts are copied unchanged;
// otherwise an inch width "10" becomes 10 / 0.3937 = 25.4, stored as "25.40".
void ResultTable::RecalcRow(std::size_t index) {
  if (index >= rows_.size()) return;
  ResultRow& row = rows_[index];
  if (unit_ == DisplayUnit::Centimetre) {
    row[kColWidthCm] = row[kColWidth];
    row[kColHeightCm] = row[kColHeight];
  } else {
    const double factor = UnitFactor();
    row[kColWidthCm] = FormatFixed(Finite(Value(row[kColWidth]) / factor), 2);
    row[kColHeightCm] = FormatFixed(Finite(Value(row[kColHeight]) / factor), 2);
  }
  const double w = Value(row[kColWidthCm]);
  const double h = Value(row[kColHeightCm]);
  const double q = Value(row[kColQuantity]);
  // Unlike PieceArea, every unit is priced here from the centimetre cells, times the quantity.
  const double area = q * h * w * kSquareMetresPerSquareCm;
  row[kColArea] = AreaText(area);
  row[kColAmount] = AmountText(area * Value(row[kColUnitPrice]));
}

// Display texts are rewritten from the centimetre cells, which RecalcRow already updated after
// each edit, so edits survive a unit change.
void ResultTable::RefreshAllRows() {
  for (ResultRow& row : rows_) {
    WriteDisplaySize(row);
    const double area = Value(row[kColQuantity]) * PieceArea(row);
    row[kColArea] = AreaText(area);
    // Priced as a new or edited row is, on the unrounded area: how the size is
    // shown (unit, decimals) never changes what a print costs.
    row[kColAmount] = AmountText(area * Value(row[kColUnitPrice]));
  }
  UpdateTotals();
}

// Resetting the covered count to 0 turns the incremental walk into a walk over every row.
void ResultTable::UpdateTotals() {
  sumQuantity_ = sumArea_ = sumAmount_ = 0;
  totalledRows_ = 0;
  rowColors_.clear();
  UpdateTotalsOfAppendedRows();
}

void ResultTable::UpdateTotalsOfAppendedRows() {
  // Also catches kTotalsStale, the largest size_t, set by SetCell and EraseRow.
  if (totalledRows_ > rows_.size()) {
    UpdateTotals();
    return;
  }
  // resize keeps the colours of rows already covered and adds empty slots for the new ones.
  rowColors_.resize(rows_.size(), std::nullopt);
  for (std::size_t i = totalledRows_; i < rows_.size(); ++i) {
    const ResultRow& row = rows_[i];
    sumQuantity_ += Value(row[kColQuantity]);
    sumArea_ += Value(row[kColArea]);
    sumAmount_ += Value(row[kColAmount]);
    // Colours are given only while the warning is on.
    rowColors_[i] = alertColor_ && IsLowResolution(row) ? std::optional<Rgb>(kLowResolutionColor)
                                                        : std::nullopt;
  }
  totalledRows_ = rows_.size();
  totalQuantity_ = FormatFixed(Finite(sumQuantity_), 0);
  totalArea_ = AreaText(sumArea_);
  totalAmount_ = AmountText(sumAmount_);
}

// Sums and the covered count stay as they were.
void ResultTable::MarkLowResolutionRows() {
  rowColors_.assign(rows_.size(), std::nullopt);
  if (!alertColor_) return;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (IsLowResolution(rows_[i])) rowColors_[i] = kLowResolutionColor;
}

void ResultTable::RenumberRows() {
  for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i][kColNumber] = std::to_string(i + 1);
}

// "2147483648" reads above kMaxQuantity and is refused; "2147483647" fits.
bool QuantityFits(std::string_view text) {
  // Not a number at all, NaN and negatives count as no pieces and fit.
  return !(ParseNumber(text) > static_cast<double>(kMaxQuantity));
}

// An out-of-range cell writes nothing and reports CellOnly. A refused quantity leaves the cell
// unchanged.
EditEffect ResultTable::CommitCellEdit(std::size_t row, int column, std::string text) {
  if (row >= rows_.size() || column < 0 || column >= kResultColumnCount) return EditEffect::CellOnly;
  if (column == kColQuantity && !QuantityFits(text)) return EditEffect::Refused;
  rows_[row][column] = std::move(text);
  // Size, quantity and price edits reprice the row and rebuild all totals. A typed amount is kept
  // as typed, so only the totals change. Other columns are written with no recomputation.
  switch (column) {
    case kColWidth:
    case kColHeight:
    case kColQuantity:
    case kColUnitPrice:
      RecalcRow(row);
      UpdateTotals();
      return EditEffect::RowAndTotals;
    case kColAmount:
      UpdateTotals();
      return EditEffect::Totals;
    default:
      return EditEffect::CellOnly;
  }
}

}  // namespace tabulon
