/*
 * Recognises a PDF by its head, widens the source's read budget to at least kPdfReadBudget, then
 * reads the page sizes through the module.
 */
#include "core/measure/pdf_page_reader.h"

#include <algorithm>

#include "core/measure/pdf_heif_reader_module.h"
#include "core/measure/reader_input.h"

namespace tabulon {

bool LooksLikePdf(std::string_view head) {
  return head.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

DocumentPages ReadPdfPages(FileSource& source) {
  if (!LooksLikePdf(source.head())) return {};
  source.SetReadBudget(std::max(source.readBudget(), kPdfReadBudget));
  return ReadPdfPageTreeInModule(ReaderInputOf(source));
}

}  // namespace tabulon
