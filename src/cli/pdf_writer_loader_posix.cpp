// WriteScanPdf for builds with PDF output: loads the PDF writer module from its
// place beside the program (TABULON_PDF_MODULE_DIR, relative to the program's
// folder, the same in the build folder and in an installed copy) and hands the
// job over. The module stays loaded until the program ends (Qt does not unload).
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "cli/commands.h"
#include "cli/pdf_writer_module.h"
#include "cli/print_pdf.h"
#include "core/fs/path_text.h"
#include "core/settings/settings_dir.h"

namespace tabulon::cli {

int WriteScanPdf(const ExportTable& table, const MainSettings& settings, const PdfPage& page,
                 const std::string& output) {
  const std::filesystem::path exeDir = ExecutableDir();
  if (exeDir.empty()) {
    std::fprintf(stderr, "tabulon-cli: cannot find the program's folder to load %s\n",
                 kPdfWriterModuleName);
    return kExitSomeFailed;
  }
  const std::filesystem::path module =
      (exeDir / TABULON_PDF_MODULE_DIR / kPdfWriterModuleName).lexically_normal();
  // An absolute path: dlopen never searches the library path for it.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    std::fprintf(stderr, "tabulon-cli: PDF output is not available: %s\n",
                 why ? why : PathText(module).c_str());
    return kExitSomeFailed;
  }
  auto entry = reinterpret_cast<PdfWriterEntry>(::dlsym(handle, kPdfWriterEntry));
  if (!entry) {
    std::fprintf(stderr, "tabulon-cli: %s has no PDF writer\n", PathText(module).c_str());
    return kExitSomeFailed;
  }
  const PdfWriterJob job{kPdfWriterAbi, &table, &settings, &page, &output};
  return entry(&job);
}

}  // namespace tabulon::cli
