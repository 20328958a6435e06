#pragma once
// tabulon-cli scan --format xlsx: the workbook export, as the window writes it.
// libxlsxwriter brings libcrypto, whose loading would slow every run of the
// program, so the workbook is written by a module (workbook_writer_module.h)
// loaded only when a workbook is asked for; on Windows the writer is linked in.

#include <filesystem>

#include "core/export/excel_export.h"
#include "core/export/export_table.h"
#include "core/status.h"

namespace tabulon::cli {

// ExportExcel, where the workbook writer is; the message says why it is not.
Status WriteScanWorkbook(const ExportTable& table, const std::filesystem::path& path,
                         ExcelExportReport& report);

}  // namespace tabulon::cli
