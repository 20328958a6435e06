#include "core/print/print_grid.h"

#include <algorithm>

namespace tabulon {

namespace {
const std::string kEmpty;
}

int PrintGrid::AddColumn(int index, std::string title, PrintAlign align, int width) {
  index = std::clamp(index, 0, columnCount());
  Column column{std::move(title), std::max(width, 0), align, {}};
  m_columns.insert(m_columns.begin() + index, std::move(column));
  return index;
}

int PrintGrid::AddRow(std::string text) {
  const int row = rowCount();
  if (!m_columns.empty()) m_columns.front().cells.push_back(std::move(text));
  return row;
}

void PrintGrid::SetCell(int row, int column, std::string text) {
  if (column < 0 || column >= columnCount() || row < 0) return;
  auto& cells = m_columns[Index(column)].cells;
  if (cells.size() <= Index(row)) cells.resize(Index(row) + 1);
  cells[Index(row)] = std::move(text);
}

int PrintGrid::rowCount() const {
  return m_columns.empty() ? 0 : static_cast<int>(m_columns.front().cells.size());
}

const std::string& PrintGrid::cell(int row, int column) const {
  if (column < 0 || column >= columnCount() || row < 0) return kEmpty;
  const auto& cells = m_columns[Index(column)].cells;
  return Index(row) < cells.size() ? cells[Index(row)] : kEmpty;
}

int PrintGrid::totalWidth() const {
  int sum = 0;
  for (const Column& c : m_columns) sum += c.width;
  return sum;
}

}  // namespace tabulon
