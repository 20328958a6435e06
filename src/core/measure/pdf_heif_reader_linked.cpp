// The PDF and HEIF readers linked into the program, for builds without reader
// modules (the Windows version of Tabulon, the fuzz targets).
#include "core/measure/pdf_heif_reader_module.h"
#include "core/measure/pdf_page_tree_reader.h"

namespace tabulon {

DocumentPages ReadPdfPageTreeInModule(const ReaderInput& input) { return ReadPdfPageTree(input); }

HeifBoxes ReadHeifBoxesInModule(const ReaderInput& input) { return ReadHeifBoxes(input); }

}  // namespace tabulon
