// WriteScanWorkbook with the workbook writer linked into the program (Windows).
#include "cli/workbook_output.h"

namespace tabulon::cli {

Status WriteScanWorkbook(const ExportTable& table, const std::filesystem::path& path,
                         ExcelExportReport& report) {
  return ExportExcel(table, path, report);
}

}  // namespace tabulon::cli
