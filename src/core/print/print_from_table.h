#pragma once
// The print command's job: the table as the exports take it (visible columns,
// titles, widths, cell texts, totals texts, customer name) with the print
// settings, set up on the page the way the main window prints it.

#include <string>

#include "core/export/export_table.h"
#include "core/print/print_job.h"

namespace tabulon {

struct PrintJobInput {
  ExportTable table;        // its customerName fills the customer line
  std::string title;        // PrintTile
  std::string footer;       // PrintName
  int bodyRowHeight = 55;   // PrintLineHeight, tenths of a millimetre; -1 measured
};

// One screen pixel of a list column prints as a quarter of a millimetre
// (tenths of a millimetre, truncated: 91 pixels give 227).
inline constexpr int PrintedColumnWidth(int pixels) { return pixels > 0 ? pixels * 5 / 2 : 0; }

inline constexpr const char* kPageLineFormat = "第%d页  共%d页";
inline constexpr const char* kCustomerLinePrefix = "客户名称:";
inline constexpr const char* kTotalsRowLabel = "合计:";

PrintJob BuildPrintJob(const PrintJobInput& input);

}  // namespace tabulon
