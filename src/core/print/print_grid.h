#pragma once
// The table a print job prints, held column by column: a title, a width and an
// alignment per column, and per column its cell texts in row order. Rows are
// implicit: the k-th text of every column belongs to row k, and the row count
// is the length of the first column's list.

#include <cstddef>
#include <string>
#include <vector>

#include "core/print/print_canvas.h"

namespace tabulon {

class PrintGrid {
 public:
  // Inserts a column at index (clamped to the column count); returns where it went.
  int AddColumn(int index, std::string title, PrintAlign align, int width);
  // Appends a row whose first cell is text; returns its row index.
  int AddRow(std::string text);
  // Puts text into the column's list at row, filling skipped rows with empty
  // texts. A column outside the grid or a negative row is ignored.
  void SetCell(int row, int column, std::string text);

  int columnCount() const { return static_cast<int>(columns_.size()); }
  // The length of the first column's list.
  int rowCount() const;
  const std::string& title(int column) const { return columns_[Index(column)].title; }
  int width(int column) const { return columns_[Index(column)].width; }
  PrintAlign align(int column) const { return columns_[Index(column)].align; }
  // The cell text; empty for a cell a column never received.
  const std::string& cell(int row, int column) const;
  // Sum of all column widths.
  int totalWidth() const;

 private:
  struct Column {
    std::string title;
    int width = 0;
    PrintAlign align;
    std::vector<std::string> cells;
  };
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

  std::vector<Column> columns_;
};

}  // namespace tabulon
