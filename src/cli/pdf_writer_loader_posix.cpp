// WriteScanPdf for builds with PDF output: loads the PDF writer module and hands
// the job over. The module stays loaded until the program ends (Qt does not unload).
#include <cstdio>

#include "cli/commands.h"
#include "cli/pdf_writer_module.h"
#include "cli/print_pdf.h"
#include "core/app/program_module.h"

namespace tabulon::cli {

int WriteScanPdf(const ExportTable& table, const MainSettings& settings, const PdfPage& page,
                 const std::string& output) {
  static const LoadedProgramModule module = LoadProgramModule(kPdfWriterModuleName, kPdfWriterEntry);
  if (!module.entry) {
    std::fprintf(stderr, "tabulon-cli: PDF output is not available: %s\n", module.failure.c_str());
    return kExitSomeFailed;
  }
  const PdfWriterJob job{kPdfWriterAbi, &table, &settings, &page, &output};
  return reinterpret_cast<PdfWriterEntry>(module.entry)(&job);
}

}  // namespace tabulon::cli
