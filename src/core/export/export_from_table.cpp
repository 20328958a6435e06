/*
 * Builds the export input from a result table: column 0 and each later column whose stored width
 * is above 0, with its current title and width, the cell texts converted for display, and the
 * three total texts as the table reports them.
 */
#include "core/export/export_from_table.h"

#include "core/table/result_columns.h"
#include "core/text/gb18030.h"

namespace tabulon {

ExportTable ExportTableFromResultTable(const ResultTable& table, const StoredColumnWidths& widths,
                                       std::string customerName) {
  ExportTable out;
  for (int c = 0; c < kVisibleColumnCount; ++c) {
    // widths holds columns 1 to 12 at index c - 1, and column 0 has no entry, so it is always kept
    // and given its initial width.
    if (c > 0 && widths[static_cast<std::size_t>(c - 1)] <= 0) continue;
    out.columns.push_back(c);
    out.titles.push_back(table.ColumnTitle(c));
    out.widths.push_back(c == 0 ? kResultColumns[0].initialWidth : widths[static_cast<std::size_t>(c - 1)]);
  }
  out.rows.resize(table.rowCount());
  for (std::size_t r = 0; r < table.rowCount(); ++r) {
    auto& cells = out.rows[r];
    cells.reserve(out.columns.size());
    // Names that are not UTF-8 are written as they are shown.
    for (int c : out.columns) cells.push_back(DisplayTextFromBytes(table.cell(r, c)));
  }
  out.totalQuantity = table.totalQuantityText();
  out.totalArea = table.totalAreaText();
  out.totalAmount = table.totalAmountText();
  out.customerName = std::move(customerName);
  return out;
}

}  // namespace tabulon
