#pragma once
// The result table: the rows as cell texts, the settings that shape them (display
// unit, decimals, low-resolution warning), the row-colour map and the totals texts,
// with every operation that changes rows. Numbers are read back from the cell texts
// and written as texts again; nothing else is kept per row.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

#include "core/table/display_unit.h"
#include "core/table/result_row.h"
#include "core/table/vector_page_row.h"

namespace tabulon {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Background of rows whose resolution is below the warning resolution.
inline constexpr Rgb kLowResolutionColor{255, 180, 255};

// What FinishBatch merges: nothing, equal sizes anywhere, or equal sizes within
// one folder path.
enum class MergeMode { None, SameSize, SameSizeInFolder };

// The first option wins when both are on.
inline MergeMode MergeModeFromOptions(bool sameSize, bool sameFolder) {
  if (sameSize) return MergeMode::SameSize;
  return sameFolder ? MergeMode::SameSizeInFolder : MergeMode::None;
}

// The decimals an area and an amount can be shown with: 0 up to these.
inline constexpr int kAreaDecimalsMax = 6;
inline constexpr int kAmountDecimalsMax = 2;

// What an in-place edit recomputed.
// Refused: the text was not taken; the cell keeps what it had.
enum class EditEffect { CellOnly, Totals, RowAndTotals, Refused };

// The largest quantity a row holds. A typed quantity above it is refused with
// kQuantityTooLargeText: it would be cut down later (and its amount with it).
inline constexpr long long kMaxQuantity = 2147483647;
inline constexpr const char* kQuantityTooLargeText = "数量不能大于2147483647。";
// Whether a quantity text reads (as "%lf" reads it) as at most kMaxQuantity.
bool QuantityFits(std::string_view text);

class ResultTable {
 public:
  std::size_t rowCount() const { return rows_.size(); }
  const ResultRow& row(std::size_t index) const { return rows_[index]; }
  const std::string& cell(std::size_t row, int column) const { return rows_[row][column]; }
  // Writes one cell and nothing else.
  void SetCell(std::size_t row, int column, std::string text) {
    rows_[row][column] = std::move(text);
    if (row < totalledRows_) totalledRows_ = kTotalsStale;
  }

  // Titles of the columns; columns 4 and 5 follow the display unit.
  std::string ColumnTitle(int column) const;

  DisplayUnit unit() const { return unit_; }
  void SetUnit(DisplayUnit unit) { unit_ = unit; }
  int areaDecimals() const { return areaDecimals_; }
  int amountDecimals() const { return amountDecimals_; }
  // Values outside 0-6 (area) and 0-2 (amount) are clamped into range.
  void SetAreaDecimals(int decimals);
  void SetAmountDecimals(int decimals);
  bool alertColor() const { return alertColor_; }
  void SetAlertColor(bool on) { alertColor_ = on; }
  int alertResolution() const { return alertResolution_; }
  void SetAlertResolution(int dpi) { alertResolution_ = dpi; }

  std::optional<Rgb> RowColor(std::size_t row) const;

  const std::string& totalQuantityText() const { return totalQuantity_; }
  const std::string& totalAreaText() const { return totalArea_; }
  const std::string& totalAmountText() const { return totalAmount_; }

  // --- Rows and totals -------------------------------------------------------

  // Appends the row of one measured picture. The texts are kept as given (the
  // folder label, file name and folder path as raw path bytes). Totals are left
  // alone: the caller ends the batch with FinishBatch.
  void AddPictureRow(std::string folderLabel, std::string fileName, std::string folderPath,
                     double widthCm, double heightCm, double pixelWidth, double pixelHeight,
                     double resolution, std::string unitPrice);

  // Appends the row of one page of a vector file: its printed size, the pixel
  // column saying it is a vector page (kVectorPageText), no resolution, named
  // by PageRowName. Totals are left alone, as for AddPictureRow.
  void AddVectorPageRow(std::string folderLabel, std::string fileName, std::string folderPath,
                        double widthCm, double heightCm, int page, int pageCount,
                        std::string unitPrice);

  // After an in-place edit of width, height, quantity or unit price: the centimetre
  // columns, the area and the amount of that row follow the edited texts.
  void RecalcRow(std::size_t row);

  // After the unit or a decimals setting changed: width, height, area and amount
  // of every row again (priced as AddPictureRow and RecalcRow price), then
  // UpdateTotals.
  void RefreshAllRows();

  // Rebuilds the row colours and the three totals texts.
  void UpdateTotals();
  // What UpdateTotals gives when rows were only appended since it last ran, at the
  // cost of the new rows alone (a scan keeps the totals current this way). The
  // sums run in row order, so the texts equal those of UpdateTotals. Falls back
  // to UpdateTotals when rows were removed meanwhile.
  void UpdateTotalsOfAppendedRows();

  // Rebuilds the row colours only.
  void MarkLowResolutionRows();

  // Column 0 := 1-based position of every row.
  void RenumberRows();

  // Writes an edited cell exactly as typed and recomputes what that column needs;
  // a quantity that does not fit is refused.
  EditEffect CommitCellEdit(std::size_t row, int column, std::string text);

  // --- Row operations ---------------------------------------------------------

  // Unit price of one row, priced on its displayed area; then UpdateTotals.
  // Nothing happens for a row that does not exist.
  void ApplyPriceToSelectedRow(std::size_t row, std::string_view unitPrice);
  // The same for every row; UpdateTotals also when the table is empty.
  void ApplyPriceToAllRows(std::string_view unitPrice);

  // Removes one row, then UpdateTotals and RenumberRows. False when there is no
  // such row.
  bool DeleteRow(std::size_t row);
  // Removes one row and nothing else: numbers, colours and totals stay as they
  // were (for callers that announce the removal before the renumbering).
  bool EraseRow(std::size_t row);
  // Removes every row, then UpdateTotals.
  void ClearTable();
  // Appends a row with only its number, quantity "1" and the unit price; returns
  // its index. Totals are left alone.
  std::size_t AddEmptyRow(std::string unitPrice);

  // End of a batch of added pictures: merges as the mode says, or only
  // UpdateTotals. Returns the number of rows merged away.
  std::size_t FinishBatch(MergeMode mode);
  // Merge rows whose width and height texts are equal (in either orientation)
  // into the earliest such row; the InFolder variant only within equal folder
  // paths. Both end with RenumberRows and UpdateTotals and return the number of
  // rows merged away.
  std::size_t MergeSameSize();
  std::size_t MergeSameSizeInFolder();

 private:
  void AddMeasuredRow(std::string folderLabel, std::string fileName, std::string folderPath,
                      double widthCm, double heightCm, std::string pixelSize,
                      std::string resolution, std::string unitPrice);
  double UnitFactor() const;
  // Columns 4 and 5 from columns 13 and 14.
  void WriteDisplaySize(ResultRow& row) const;
  // Area of one piece in square metres from the size texts, by display unit.
  double PieceArea(const ResultRow& row) const;
  bool IsLowResolution(const ResultRow& row) const;
  std::string AreaText(double area) const;
  std::string AmountText(double amount) const;
  std::size_t Merge(bool sameFolder);

  // A deque: appending never moves the rows already there.
  std::deque<ResultRow> rows_;
  // Row-colour map: a colour belongs to a row index; rebuilt after every change.
  std::vector<std::optional<Rgb>> rowColors_;
  DisplayUnit unit_ = DisplayUnit::Centimetre;
  int areaDecimals_ = 4;
  int amountDecimals_ = 2;
  bool alertColor_ = false;
  int alertResolution_ = 254;
  // The sums behind the totals texts and the number of rows they cover.
  double sumQuantity_ = 0, sumArea_ = 0, sumAmount_ = 0;
  // kTotalsStale: a totalled row changed or went; the next totals walk every row.
  static constexpr std::size_t kTotalsStale = static_cast<std::size_t>(-1);
  std::size_t totalledRows_ = 0;
  std::string totalQuantity_ = "0";
  std::string totalArea_ = "0";
  std::string totalAmount_ = "0";
};

}  // namespace tabulon
