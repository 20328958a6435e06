#pragma once
// The readers of page-based files, tried in turn on a file that no picture
// reader recognised.

#include "core/measure/document_pages.h"
#include "core/measure/file_source.h"

namespace tabulon {

// The pages of a PDF/Illustrator (when built with TABULON_PDF_HEIF), CorelDRAW
// (when built with TABULON_CDR) or EPS file; NotThisKind for anything else.
DocumentPages ReadDocumentPages(FileSource& source);

}  // namespace tabulon
