#pragma once
// What the core hands the PDF and HEIF reader module (tabulon-pdf-heif-reader.so).
// Both are built from this tree; kPdfHeifReaderAbi tells a module of another
// build from one that fits. Where there is no module (the Windows version of
// Tabulon, the fuzz targets), the same functions call the readers linked in.

#include "core/measure/document_pages.h"
#include "core/measure/heif_box_reader.h"
#include "core/measure/reader_input.h"

namespace tabulon {

// Changed whenever PdfHeifReaderJob or a type it points to changes.
inline constexpr int kPdfHeifReaderAbi = 1;
inline constexpr const char* kPdfHeifReaderEntry = "tabulon_read_pdf_heif";
inline constexpr const char* kPdfHeifReaderModuleName = "tabulon-pdf-heif-reader.so";

struct PdfHeifReaderJob {
  int abi = kPdfHeifReaderAbi;
  const ReaderInput* input = nullptr;
  // Exactly one is set: what to read the input as.
  DocumentPages* pdfPages = nullptr;
  HeifBoxes* heifBoxes = nullptr;
};

// The module's entry: fills the result the job asks for; false for a job of
// another build.
using PdfHeifReaderEntry = bool (*)(const PdfHeifReaderJob* job);

// The readers, through the module loaded on the first call (by any thread) and
// kept: Unreadable with why when the module cannot be loaded.
DocumentPages ReadPdfPageTreeInModule(const ReaderInput& input);
HeifBoxes ReadHeifBoxesInModule(const ReaderInput& input);

}  // namespace tabulon
