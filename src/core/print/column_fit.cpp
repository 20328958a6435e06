/*
 * Scales every column width by available width over total width, rounding down. It shrinks both
 * fonts by the same factor only when some title or cell that fit its full column is wider than its
 * narrowed one.
 */
#include "core/print/column_fit.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tabulon {

namespace {

// value x available / total, rounded down; total > available > 0.
int Scale(int value, int available, std::int64_t total) {
  // The product is taken in 64 bits so that large widths cannot overflow int: 500 × 600 / 800
  // gives 375.
  return static_cast<int>(static_cast<std::int64_t>(value) * available / total);
}

// Whether the text fits width at full size but not narrowed.
bool CutByNarrowing(PrintCanvas& canvas, const PrintFont& font, const std::string& text, int width,
                    int narrowed) {
  if (text.empty()) return false;
  const int w = canvas.TextWidth(font, text);
  // Text already wider than its full column is not counted, since narrowing did not cut it.
  return w <= width && w > narrowed;
}

bool NarrowingCutsText(const PrintGrid& grid, const std::vector<int>& narrowed, const PrintFont& headerFont,
                       const PrintFont& bodyFont, PrintCanvas& canvas) {
  for (int c = 0; c < grid.columnCount(); ++c) {
    const int width = grid.width(c);
    const int n = narrowed[static_cast<std::size_t>(c)];
    if (CutByNarrowing(canvas, headerFont, grid.title(c), width, n)) return true;
    for (int r = 0; r < grid.rowCount(); ++r) {
      if (CutByNarrowing(canvas, bodyFont, grid.cell(r, c), width, n)) return true;
    }
  }
  return false;
}

}  // namespace

ColumnFit FitColumns(const PrintGrid& grid, int availableWidth, const PrintFont& headerFont,
                     const PrintFont& bodyFont, PrintCanvas& canvas) {
  ColumnFit fit{{}, headerFont, bodyFont};
  std::int64_t total = 0;
  for (int c = 0; c < grid.columnCount(); ++c) {
    fit.widths.push_back(grid.width(c));
    total += grid.width(c);
  }
  // A zero or negative available width, or a table that already fits, keeps its widths and fonts,
  // with scaled left false.
  if (availableWidth <= 0 || total <= availableWidth) return fit;

  fit.scaled = true;
  std::vector<int> narrowed;
  for (int w : fit.widths) narrowed.push_back(Scale(w, availableWidth, total));
  if (NarrowingCutsText(grid, narrowed, headerFont, bodyFont, canvas)) {
    fit.textScaled = true;
    // A size of 10 at 600/800 becomes 7, and never drops below 1.
    fit.headerFont.size = std::max(1, Scale(headerFont.size, availableWidth, total));
    fit.bodyFont.size = std::max(1, Scale(bodyFont.size, availableWidth, total));
  }
  fit.widths = std::move(narrowed);
  return fit;
}

}  // namespace tabulon
