#pragma once
// The result table: the rows as cell texts, the settings that shape them (display
// unit, decimals, low-resolution warning), the row-colour map and the totals texts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/table/display_unit.h"
#include "core/table/result_row.h"

namespace tabulon {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Background of rows whose resolution is below the warning resolution.
inline constexpr Rgb kLowResolutionColor{255, 180, 255};

class ResultTable {
 public:
  std::size_t rowCount() const { return rows_.size(); }
  const ResultRow& row(std::size_t index) const { return rows_[index]; }
  const std::string& cell(std::size_t row, int column) const { return rows_[row][column]; }
  void SetCell(std::size_t row, int column, std::string text) { rows_[row][column] = std::move(text); }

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

 private:
  std::vector<ResultRow> rows_;
  // Row-colour map: a colour belongs to a row index; rebuilt after every change.
  std::vector<std::optional<Rgb>> rowColors_;
  DisplayUnit unit_ = DisplayUnit::Centimetre;
  int areaDecimals_ = 4;
  int amountDecimals_ = 2;
  bool alertColor_ = false;
  int alertResolution_ = 254;
  std::string totalQuantity_ = "0";
  std::string totalArea_ = "0";
  std::string totalAmount_ = "0";
};

}  // namespace tabulon
