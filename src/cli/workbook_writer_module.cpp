// The workbook writer module's entry (tabulon-xlsx-writer.so).
#include "cli/workbook_writer_module.h"

extern "C" __attribute__((visibility("default"))) bool tabulon_write_scan_workbook(
    const tabulon::cli::WorkbookWriterJob* job) {
  // Any mismatch returns false without writing, which the loader reports as a module of another
  // build.
  if (!job || job->abi != tabulon::cli::kWorkbookWriterAbi || !job->table || !job->path ||
      !job->report || !job->result)
    return false;
  *job->result = tabulon::ExportExcel(*job->table, *job->path, *job->report);
  return true;
}
