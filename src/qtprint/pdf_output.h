#pragma once
// The printed pages of a job as a PDF file, written without a printer: the same
// layout and drawing as the preview. Needs a QGuiApplication (the offscreen
// platform will do) with the font substitutions installed.

#include <filesystem>
#include <string>

#include "core/print/print_from_table.h"
#include "core/status.h"

namespace tabulon {

enum class PaperName { A4, A3, A5, Letter };

struct PdfPage {
  PaperName paper = PaperName::A4;
  bool landscape = false;
};

// The PDF bytes; pageCount receives the number of pages. Empty on failure.
std::string BuildPrintPdf(PrintJob& job, const PdfPage& page, const std::string& title, int* pageCount);

// Builds the job from input and writes the PDF atomically to path.
Status WritePrintPdf(const PrintJobInput& input, const PdfPage& page, const std::filesystem::path& path,
                     int* pageCount = nullptr);

}  // namespace tabulon
