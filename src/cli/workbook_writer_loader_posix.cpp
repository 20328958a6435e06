// WriteScanWorkbook through the workbook writer module, loaded on the first call.
#include "cli/workbook_output.h"
#include "cli/workbook_writer_module.h"
#include "core/app/program_module.h"

namespace tabulon::cli {

Status WriteScanWorkbook(const ExportTable& table, const std::filesystem::path& path,
                         ExcelExportReport& report) {
  // Static: the module is loaded on the first call only, and its result, failure included, is kept
  // for every later call.
  static const LoadedProgramModule module = LoadProgramModule(kWorkbookWriterModuleName, kWorkbookWriterEntry);
  if (!module.entry) return Status::Error("workbook output is not available: " + module.failure);
  Status result;
  // The job carries the addresses of the caller's objects; the module writes the status and report
  // through them.
  const WorkbookWriterJob job{kWorkbookWriterAbi, &table, &path, &report, &result};
  // False means the module refused the job: another ABI number or a null pointer.
  if (!reinterpret_cast<WorkbookWriterEntry>(module.entry)(&job))
    return Status::Error(std::string("workbook output is not available: ") + kWorkbookWriterModuleName +
                         " is of another build");
  return result;
}

}  // namespace tabulon::cli
