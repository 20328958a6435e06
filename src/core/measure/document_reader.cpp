#include "core/measure/document_reader.h"

#include "core/measure/eps_header_reader.h"
#include "core/measure/pdf_page_reader.h"

namespace tabulon {

DocumentPages ReadDocumentPages(FileSource& source) {
  DocumentPages pages = ReadPdfPages(source);
  if (pages.status != DocumentStatus::NotThisKind) return pages;
  return ReadEpsPage(source);
}

}  // namespace tabulon
