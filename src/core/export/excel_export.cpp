#include "core/export/excel_export.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/export/export_cells.h"
#include "core/export/numeric_c_locale.h"
#include "core/export/workbook_files.h"
#include "core/fs/atomic_file.h"
#include "core/fs/path_text.h"
#include "core/table/result_columns.h"
#include "core/text/number_text.h"

namespace tabulon {

namespace {

constexpr std::size_t kMaxCellChars = 32767;   // the most a workbook cell holds
constexpr std::size_t kMaxSheetRows = 1048576;
constexpr lxw_col_t kBoldColumns = 14;         // A1 to N1
constexpr double kMaxColumnWidth = 255;

Status Failure(const std::filesystem::path& path, const std::string& reason) {
  std::string text = PathText(path);
  text += ": ";
  text += reason;
  return Status::Error(std::move(text));
}

// The sheet, built while the workbook is open. Keeps the number formats by
// decimals and the width each column needs.
class SheetWriter {
 public:
  SheetWriter(lxw_workbook* workbook, lxw_worksheet* sheet, std::size_t columnCount)
      : workbook_(workbook), sheet_(sheet), widths_(std::max<std::size_t>(columnCount, 1), 0) {}

  lxw_error WriteTitle(lxw_col_t col, const std::string& text, lxw_format* bold) {
    if (col < widths_.size()) widths_[col] = std::max(widths_[col], DisplayWidth(text) + 1);
    if (text.empty()) return worksheet_write_blank(sheet_, 0, col, bold);
    return worksheet_write_string(sheet_, 0, col, CellText(text).c_str(), bold);
  }

  lxw_error WriteCell(lxw_row_t row, lxw_col_t col, int tableColumn, const std::string& text) {
    if (text.empty()) return LXW_NO_ERROR;
    widths_[col] = std::max(widths_[col], DisplayWidth(text));
    if (IsNumericExportColumn(tableColumn)) {
      // A plain decimal of hundreds of digits reads as infinity, which a workbook
      // number cannot hold: it stays a text.
      if (auto decimals = PlainDecimalPlaces(text); decimals && std::isfinite(ParseNumber(text)))
        return worksheet_write_number(sheet_, row, col, ParseNumber(text), NumberFormat(*decimals));
    }
    return worksheet_write_string(sheet_, row, col, CellText(text).c_str(), nullptr);
  }

  std::size_t cutCells() const { return cutCells_; }

  lxw_error FitColumns() {
    for (lxw_col_t col = 0; col < widths_.size(); ++col) {
      if (widths_[col] == 0) continue;
      // One character cell of padding, as a fitted column shows.
      double width = std::min(kMaxColumnWidth, static_cast<double>(widths_[col]) + 1);
      lxw_error error = worksheet_set_column(sheet_, col, col, width, nullptr);
      if (error != LXW_NO_ERROR) return error;
    }
    return LXW_NO_ERROR;
  }

 private:
  lxw_format* NumberFormat(int decimals) {
    auto found = formats_.find(decimals);
    if (found != formats_.end()) return found->second;
    std::string code = "0";
    if (decimals > 0) {
      code += '.';
      code.append(static_cast<std::size_t>(decimals), '0');
    }
    lxw_format* format = workbook_add_format(workbook_);
    format_set_num_format(format, code.c_str());
    formats_.emplace(decimals, format);
    return format;
  }

  std::string CellText(const std::string& text) {
    bool cut = false;
    std::string cell = WorkbookCellText(text, kMaxCellChars, &cut);
    if (cut) ++cutCells_;
    return cell;
  }

  lxw_workbook* workbook_;
  lxw_worksheet* sheet_;
  std::size_t cutCells_ = 0;
  std::vector<std::size_t> widths_;
  std::map<int, lxw_format*> formats_;
};

// Fills the sheet; returns the first libxlsxwriter error.
lxw_error FillSheet(lxw_workbook* workbook, lxw_worksheet* sheet, const ExportTable& table,
                    std::size_t columnCount, std::size_t& cutCells) {
  SheetWriter writer(workbook, sheet, columnCount);

  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  for (lxw_col_t col = 0; col < std::max<lxw_col_t>(kBoldColumns, columnCount); ++col) {
    const std::string empty;
    const std::string& title = col < table.titles.size() && col < columnCount ? table.titles[col]
                                                                               : empty;
    if (col >= kBoldColumns && title.empty()) continue;
    if (lxw_error e = writer.WriteTitle(col, title, bold)) return e;
  }

  lxw_row_t row = 1;
  for (const auto& cells : table.rows) {
    for (std::size_t k = 0; k < columnCount && k < cells.size(); ++k) {
      if (lxw_error e = writer.WriteCell(row, static_cast<lxw_col_t>(k), table.columns[k], cells[k]))
        return e;
    }
    ++row;
  }

  // The totals row: "合计" first, then the totals, which may take its place.
  std::vector<std::string> totals(std::max<std::size_t>(columnCount, 1));
  totals[0] = "合计";
  int totalsColumn0 = -1;
  for (std::size_t k = 0; k < columnCount; ++k) {
    const int column = table.columns[k];
    const std::string* total = column == kColAmount     ? &table.totalAmount
                               : column == kColQuantity ? &table.totalQuantity
                               : column == kColArea     ? &table.totalArea
                                                        : nullptr;
    if (!total) continue;
    totals[k] = *total;
    if (k == 0) totalsColumn0 = column;
  }
  for (std::size_t k = 0; k < totals.size(); ++k) {
    const int column = k == 0 ? totalsColumn0 : table.columns[k];
    if (lxw_error e = writer.WriteCell(row, static_cast<lxw_col_t>(k), column, totals[k])) return e;
  }
  cutCells = writer.cutCells();
  return writer.FitColumns();
}

}  // namespace

Status ExportExcel(const ExportTable& table, const std::filesystem::path& path) {
  ExcelExportReport report;
  return ExportExcel(table, path, report);
}

Status ExportExcel(const ExportTable& table, const std::filesystem::path& path,
                   ExcelExportReport& report) {
  const std::size_t columnCount = std::min<std::size_t>(table.columns.size(), LXW_COL_MAX);
  if (table.rows.size() + 2 > kMaxSheetRows)
    return Failure(path, "行数超出工作表的上限（1048576 行）");

  // libxlsxwriter writes the file itself: give it a temporary file beside the
  // target, renamed over it only when the whole workbook is written.
  PendingFile temp(path);
  if (!temp.status()) return temp.status();
  WorkbookFile file(temp);

  std::string reason;
  std::size_t cutCells = 0;
  {
    NumericCLocale numericC;
    if (!numericC.active()) {
      reason = ErrnoText(errno);
    } else {
      // Constant memory: each row goes to disk once the next one starts, so a
      // large table needs little more memory than the table itself.
      lxw_workbook_options options{};
      options.constant_memory = LXW_TRUE;
      std::string tempFolder = WorkbookTempFolder();
      if (!tempFolder.empty()) options.tmpdir = tempFolder.data();
      lxw_workbook* workbook = workbook_new_opt(file.name().c_str(), &options);
      lxw_worksheet* sheet = workbook ? workbook_add_worksheet(workbook, nullptr) : nullptr;
      lxw_error error = workbook ? LXW_ERROR_CREATING_TMPFILE : LXW_ERROR_MEMORY_MALLOC_FAILED;
      if (sheet) error = FillSheet(workbook, sheet, table, columnCount, cutCells);
      // Close in any case: it frees the workbook; its result counts when all went well.
      errno = 0;
      lxw_error closeError = workbook ? workbook_close(workbook) : LXW_ERROR_MEMORY_MALLOC_FAILED;
      const int closeErrno = errno;
      if (error == LXW_NO_ERROR) error = closeError;
      if (error != LXW_NO_ERROR) {
        // The library's text says only which step failed; the system's says why
        // ("No space left on device").
        if (closeError != LXW_NO_ERROR && closeErrno != 0) {
          reason = ErrnoText(closeErrno);
          reason += " (";
          reason += lxw_strerror(error);
          reason += ")";
        } else {
          reason = lxw_strerror(error);
        }
      }
    }
  }
  if (reason.empty()) {
    if (Status moved = file.Finish(temp); !moved) return Failure(path, moved.message);
    Status committed = temp.Commit();
    if (committed) report.cutCells = cutCells;
    return committed;
  }
  return Failure(path, reason);
}

}  // namespace tabulon
