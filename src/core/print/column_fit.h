#pragma once
// Fitting a table wider than the space between the margins: every column is
// scaled by one factor, so the whole table, totals included, is on the paper.
// The text is scaled by the same factor only when some text that fits its
// column at full size would no longer fit the narrowed column; a table that fits
// keeps its widths and fonts.

#include <vector>

#include "core/print/print_canvas.h"
#include "core/print/print_grid.h"

namespace tabulon {

struct ColumnFit {
  std::vector<int> widths;  // printed column widths, tenths of a millimetre
  PrintFont headerFont;
  PrintFont bodyFont;
  bool scaled = false;      // the columns were narrowed
  bool textScaled = false;  // and the fonts with them
};

ColumnFit FitColumns(const PrintGrid& grid, int availableWidth, const PrintFont& headerFont,
                     const PrintFont& bodyFont, PrintCanvas& canvas);

}  // namespace tabulon
