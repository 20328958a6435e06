/*
 * Tries the page-document readers in a fixed order, PDF then CorelDRAW (when built in) then EPS,
 * and returns the first answer other than NotThisKind.
 */
#include "core/measure/document_reader.h"

#include "core/measure/eps_header_reader.h"
#ifdef TABULON_HAVE_PDF_HEIF
#include "core/measure/pdf_page_reader.h"
#endif
#ifdef TABULON_HAVE_CDR
#include "core/measure/cdr_page_reader.h"
#endif

namespace tabulon {

DocumentPages ReadDocumentPages(FileSource& source) {
#ifdef TABULON_HAVE_PDF_HEIF
  DocumentPages pages = ReadPdfPages(source);
  // An Unreadable result also stops the chain, so a damaged PDF is reported rather than handed on
  // to the later readers.
  if (pages.status != DocumentStatus::NotThisKind) return pages;
#endif
#ifdef TABULON_HAVE_CDR
  DocumentPages drawing = ReadCdrPages(source);
  if (drawing.status != DocumentStatus::NotThisKind) return drawing;
#endif
  return ReadEpsPage(source);
}

}  // namespace tabulon
