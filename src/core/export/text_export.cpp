/*
 * Assembles the text export as UTF-8: header lines with the customer name and the totals, a line
 * of titles, then one line per row with fixed gaps. It converts the whole text to GB18030 once at
 * the end, and ExportText passes those bytes to WriteFileAtomically.
 */
#include "core/export/text_export.h"

#include "core/fs/atomic_file.h"
#include "core/text/gb18030.h"

namespace tabulon {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kTitleGap = "    ";
constexpr std::string_view kCellGap = "   ";
}  // namespace

std::string BuildTextExport(const ExportTable& table) {
  const std::size_t columnCount = table.columns.size();
  // 256 bytes cover the header lines, and each row adds its line end, three blanks per cell and
  // its cell bytes; this is only a reserve, so an estimate that is too low just reallocates.
  std::size_t estimate = 256;
  for (const auto& row : table.rows) {
    estimate += 2 + 3 * columnCount;
    for (const auto& cell : row) estimate += cell.size();
  }

  std::string text;
  text.reserve(estimate);
  text += "客户名称：";
  text += table.customerName;
  text += kLineEnd;
  text += kLineEnd;
  text += "扫描结果：";
  text += kLineEnd;
  text += kLineEnd;
  text += "共扫描";
  text += table.totalQuantity;
  text += "个文件，总面积";
  text += table.totalArea;
  text += "平方米，总金额";
  text += table.totalAmount;
  text += "元";
  text += kLineEnd;
  text += kLineEnd;

  for (std::size_t k = 0; k < columnCount; ++k) {
    // A missing title leaves the name empty, but its gap is still written, so the title line has
    // as many gaps as each row line.
    if (k < table.titles.size()) text += table.titles[k];
    text += kTitleGap;
  }
  text += kLineEnd;
  text += kLineEnd;

  for (const auto& row : table.rows) {
    // A row shorter than the column list has empty cells at its end.
    for (std::size_t k = 0; k < columnCount; ++k) {
      if (k < row.size()) text += row[k];
      text += kCellGap;
    }
    text += kLineEnd;
  }
  // Converting only once the text is assembled sends every literal and cell through the same
  // conversion.
  return Utf8ToGb18030(text);
}

Status ExportText(const ExportTable& table, const std::filesystem::path& path) {
  return WriteFileAtomically(path, BuildTextExport(table));
}

}  // namespace tabulon
