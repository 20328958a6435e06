#pragma once
// The workbook export: one .xlsx workbook with one sheet.
//   row 1        the titles of the exported columns; A1 to N1 bold
//   row r + 2    the cells of table row r
//   row n + 2    "合计" in column A, then the totals under 金额, 数量 and 面积(㎡)
//                (a total in the first column replaces "合计")
// In the numeric columns a plain decimal text becomes a number whose format
// shows the same decimals; every other text stays a text. No cell is a formula.
// Column widths are fitted to the content.

#include <cstddef>
#include <filesystem>

#include "core/export/export_table.h"
#include "core/status.h"

namespace tabulon {

// What a successful export could not keep.
struct ExcelExportReport {
  // Cells longer than a workbook cell holds (32,767 characters), written cut short.
  std::size_t cutCells = 0;
};

// Writes the workbook as files are written (core/fs/atomic_file.h): on failure
// an existing file is untouched and nothing is left behind; the message names the
// file and the reason. Independent of the process locale. report says what was cut.
Status ExportExcel(const ExportTable& table, const std::filesystem::path& path,
                   ExcelExportReport& report);
Status ExportExcel(const ExportTable& table, const std::filesystem::path& path);

}  // namespace tabulon
