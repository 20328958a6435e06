#include "core/table/result_table.h"

#include <algorithm>

namespace tabulon {

std::string ResultTable::ColumnTitle(int column) const {
  if (column == kColWidth) return std::string(UnitInfo(unit_).widthTitle);
  if (column == kColHeight) return std::string(UnitInfo(unit_).heightTitle);
  return std::string(kResultColumns[static_cast<std::size_t>(column)].title);
}

void ResultTable::SetAreaDecimals(int decimals) { areaDecimals_ = std::clamp(decimals, 0, 6); }

void ResultTable::SetAmountDecimals(int decimals) { amountDecimals_ = std::clamp(decimals, 0, 2); }

std::optional<Rgb> ResultTable::RowColor(std::size_t row) const {
  return row < rowColors_.size() ? rowColors_[row] : std::nullopt;
}

}  // namespace tabulon
