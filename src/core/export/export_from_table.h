#pragma once
// The export input straight from a result table, for exports without a window:
// the columns 0 to 12 whose width is above 0, under their current titles.

#include <array>
#include <string>

#include "core/export/export_table.h"
#include "core/table/result_columns.h"
#include "core/table/result_table.h"

namespace tabulon {

// widths: the widths of columns 1 to 12 as stored; column 0 is always shown.
ExportTable ExportTableFromResultTable(const ResultTable& table, const StoredColumnWidths& widths,
                                       std::string customerName = {});

}  // namespace tabulon
