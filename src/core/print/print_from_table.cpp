#include "core/print/print_from_table.h"

#include <cstddef>

#include "core/table/result_columns.h"

namespace tabulon {

namespace {

constexpr PrintAlign kCentred{PrintHAlign::Center, PrintVAlign::Center};

// The width a column prints at: the list's width, or the width a shown column
// starts with when the input carries none.
int PixelWidth(const ExportTable& t, std::size_t i) {
  if (i < t.widths.size()) return t.widths[i];
  const int column = t.columns[i];
  return column == kColNumber ? kResultColumns[kColNumber].initialWidth : DefaultShownWidth(column);
}

const std::string* TotalFor(const ExportTable& t, int column) {
  switch (column) {
    case kColAmount: return &t.totalAmount;
    case kColQuantity: return &t.totalQuantity;
    case kColArea: return &t.totalArea;
    default: return nullptr;
  }
}

}  // namespace

PrintJob BuildPrintJob(const PrintJobInput& input) {
  const ExportTable& t = input.table;
  PrintJob job;
  job.SetMargins(100, 100, 200, 200);
  job.SetBandDistances(130, 130);
  job.SetBodyRowHeight(input.bodyRowHeight);

  job.AddFooterText(kPageLineFormat, PrintTextKind::PageLine, kCentred, 120, "宋体");
  job.AddFooterText(input.footer, PrintTextKind::Plain, {PrintHAlign::Right, PrintVAlign::Bottom}, 120, "宋体");
  job.AddTitleText(input.title, PrintTextKind::Plain, kCentred, 220, "黑体");
  job.AddTitleText(kCustomerLinePrefix + t.customerName, PrintTextKind::Plain,
                   {PrintHAlign::Left, PrintVAlign::Bottom}, 105, "宋体");

  // Header and body take the same columns, the number column included only
  // when it is shown: a column of width 0 is left out of both.
  std::vector<std::size_t> printed;
  for (std::size_t i = 0; i < t.columns.size(); ++i) {
    const int width = PrintedColumnWidth(PixelWidth(t, i));
    if (width <= 0) continue;
    const std::string title = i < t.titles.size() ? t.titles[i] : std::string();
    job.AddColumn(static_cast<int>(printed.size()), title, kCentred, width);
    printed.push_back(i);
  }
  if (printed.empty()) return job;

  static const std::string kEmpty;
  for (const auto& cells : t.rows) {
    const int row = job.AddRow(printed[0] < cells.size() ? cells[printed[0]] : kEmpty);
    for (std::size_t k = 1; k < printed.size(); ++k)
      job.SetCell(row, static_cast<int>(k), printed[k] < cells.size() ? cells[printed[k]] : kEmpty);
  }

  // The totals row: "合计:" in the first printed column (followed by that
  // column's total when the number column is hidden and a totals column comes
  // first), the totals under their columns.
  const std::string* firstTotal = TotalFor(t, t.columns[printed[0]]);
  const int row = job.AddRow(firstTotal ? kTotalsRowLabel + *firstTotal : kTotalsRowLabel);
  for (std::size_t k = 1; k < printed.size(); ++k) {
    const std::string* total = TotalFor(t, t.columns[printed[k]]);
    job.SetCell(row, static_cast<int>(k), total ? *total : kEmpty);
  }
  return job;
}

}  // namespace tabulon
