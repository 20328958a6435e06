#pragma once
// What tabulon-cli hands the PDF writer module. The writer draws with Qt Gui,
// which costs every run of the program milliseconds of loading and linking, so
// it lives in a module of its own (tabulon-pdf-writer.so) that the program loads
// only when a PDF is asked for. Both are built from this tree; kPdfWriterAbi
// tells a module of another build from one that fits.

#include <string>

#include "core/export/export_table.h"
#include "core/settings/app_settings.h"
#include "qtprint/pdf_output.h"

namespace tabulon::cli {

// Changed whenever PdfWriterJob or a type it points to changes.
inline constexpr int kPdfWriterAbi = 1;
inline constexpr const char* kPdfWriterEntry = "tabulon_write_scan_pdf";
inline constexpr const char* kPdfWriterModuleName = "tabulon-pdf-writer.so";

struct PdfWriterJob {
  int abi = kPdfWriterAbi;
  const ExportTable* table = nullptr;
  const MainSettings* settings = nullptr;
  const PdfPage* page = nullptr;
  const std::string* output = nullptr;
};

// The module's entry: returns the exit status; failures are reported on stderr.
using PdfWriterEntry = int (*)(const PdfWriterJob* job);

}  // namespace tabulon::cli
