/*
 * Keeps the print table column by column: AddRow appends only to the first column, which alone
 * sets the row count, while SetCell grows any other column's list on demand, so cell() answers
 * empty for texts a column never received.
 */
#include "core/print/print_grid.h"

#include <algorithm>

namespace tabulon {

namespace {
const std::string kEmpty;
}

int PrintGrid::AddColumn(int index, std::string title, PrintAlign align, int width) {
  index = std::clamp(index, 0, columnCount());
  Column column{std::move(title), std::max(width, 0), align, {}};
  columns_.insert(columns_.begin() + index, std::move(column));
  return index;
}

int PrintGrid::AddRow(std::string text) {
  const int row = rowCount();
  // With no columns the text is dropped and row 0 is still returned.
  if (!columns_.empty()) columns_.front().cells.push_back(std::move(text));
  return row;
}

void PrintGrid::SetCell(int row, int column, std::string text) {
  if (column < 0 || column >= columnCount() || row < 0) return;
  auto& cells = columns_[Index(column)].cells;
  // Writing row 5 into a list of 2 texts grows it to 6, leaving rows 2 to 4 empty.
  if (cells.size() <= Index(row)) cells.resize(Index(row) + 1);
  cells[Index(row)] = std::move(text);
}

int PrintGrid::rowCount() const {
  return columns_.empty() ? 0 : static_cast<int>(columns_.front().cells.size());
}

const std::string& PrintGrid::cell(int row, int column) const {
  if (column < 0 || column >= columnCount() || row < 0) return kEmpty;
  const auto& cells = columns_[Index(column)].cells;
  return Index(row) < cells.size() ? cells[Index(row)] : kEmpty;
}

int PrintGrid::totalWidth() const {
  int sum = 0;
  for (const Column& c : columns_) sum += c.width;
  return sum;
}

}  // namespace tabulon
