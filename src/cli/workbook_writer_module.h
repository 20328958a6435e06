#pragma once
// What tabulon-cli hands the workbook writer module (tabulon-xlsx-writer.so).
// Both are built from this tree; kWorkbookWriterAbi tells a module of another
// build from one that fits.

#include <filesystem>

#include "core/export/excel_export.h"
#include "core/export/export_table.h"
#include "core/status.h"

namespace tabulon::cli {

// Changed whenever WorkbookWriterJob or a type it points to changes.
inline constexpr int kWorkbookWriterAbi = 1;
inline constexpr const char* kWorkbookWriterEntry = "tabulon_write_scan_workbook";
inline constexpr const char* kWorkbookWriterModuleName = "tabulon-xlsx-writer.so";

struct WorkbookWriterJob {
  int abi = kWorkbookWriterAbi;
  const ExportTable* table = nullptr;
  const std::filesystem::path* path = nullptr;
  ExcelExportReport* report = nullptr;
  Status* result = nullptr;
};

// The module's entry: writes the workbook into *job->result; false for a job of
// another build.
using WorkbookWriterEntry = bool (*)(const WorkbookWriterJob* job);

}  // namespace tabulon::cli
