#pragma once
// tabulon-cli scan --format pdf: the printed pages of the table, drawn as the
// print preview draws them, on Qt's offscreen platform (no display needed), by
// the PDF writer module (pdf_writer_module.h).

#include <string>

#include "core/export/export_table.h"
#include "core/settings/app_settings.h"
#include "qtprint/pdf_output.h"

namespace tabulon::cli {

// Parses "A4", "A3", "A5" or "Letter".
bool ParsePaperName(const std::string& text, PaperName& paper);

// Writes the PDF with the print title, footer and row height of settings.
// Returns the exit status; failures are reported on stderr.
int WriteScanPdf(const ExportTable& table, const MainSettings& settings, const PdfPage& page,
                 const std::string& output);

}  // namespace tabulon::cli
