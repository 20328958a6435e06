// The PDF writer module (tabulon-pdf-writer.so): the printed pages of the
// table, drawn as the print preview draws them, on Qt's offscreen platform.
#include "cli/pdf_writer_module.h"

#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "qtprint/font_faces.h"

namespace tabulon::cli {
namespace {

int WritePdf(const ExportTable& table, const MainSettings& settings, const PdfPage& page,
             const std::string& output) {
  // Fonts and the PDF writer need a QGuiApplication; the offscreen platform
  // needs no display, whatever QT_QPA_PLATFORM says.
  static int argc = 3;
  static char arg0[] = "tabulon-cli", arg1[] = "-platform", arg2[] = "offscreen";
  static char* argv[] = {arg0, arg1, arg2, nullptr};
  std::unique_ptr<QGuiApplication> app;
  if (!QGuiApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  InstallFontSubstitutions();

  PrintJobInput input{table, settings.printTitle, settings.printFooter, settings.printLineHeight};
  Status written = WritePrintPdf(input, page, output);
  if (!written) {
    std::fprintf(stderr, "tabulon-cli scan: %s\n", written.message.c_str());
    return kExitSomeFailed;
  }
  return kExitOk;
}

}  // namespace
}  // namespace tabulon::cli

extern "C" __attribute__((visibility("default"))) int tabulon_write_scan_pdf(
    const tabulon::cli::PdfWriterJob* job) {
  using namespace tabulon::cli;
  if (!job || job->abi != kPdfWriterAbi || !job->table || !job->settings || !job->page ||
      !job->output) {
    std::fprintf(stderr, "tabulon-cli: %s belongs to another build of tabulon-cli\n",
                 kPdfWriterModuleName);
    return kExitUsage;
  }
  return WritePdf(*job->table, *job->settings, *job->page, *job->output);
}
