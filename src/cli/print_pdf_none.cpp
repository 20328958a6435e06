// A build without Qt (the Windows cross build) has no PDF output: the printing
// canvas is Qt's.
#include <cstdio>

#include "cli/commands.h"
#include "cli/print_pdf.h"

namespace tabulon::cli {

int WriteScanPdf(const ExportTable&, const MainSettings&, const PdfPage&, const std::string&) {
  std::fprintf(stderr, "tabulon-cli: this build has no PDF output (it needs Qt 6)\n");
  return kExitUsage;
}

}  // namespace tabulon::cli
