#pragma once
// Page sizes of a PDF file (Illustrator files carry one too), read with qpdf
// in the PDF and HEIF reader module, which is loaded on the first PDF or HEIF
// file: linking qpdf (and its TLS libraries) into the programs would slow
// every start. The page tree and the page boxes only, nothing is rendered;
// qpdf repairs damaged cross-reference tables; the reads stay within
// kPdfReadBudget.

#include <cstdint>
#include <string_view>

#include "core/measure/document_pages.h"
#include "core/measure/file_source.h"

namespace tabulon {

// The most bytes a PDF's page tree is read from: a sound file needs its
// cross-reference table and page objects only; a damaged one is searched from
// the start, and a giant damaged file is given up on past this.
inline constexpr std::uint64_t kPdfReadBudget = 64u << 20;

// True when the head of a file shows a PDF: "%PDF-" within its first 1024 bytes.
bool LooksLikePdf(std::string_view head);

// Each page's trim box (else crop box, else media box; each cut to the box it
// lies in) times the page's user unit, turned by its rotation. A file that needs
// a password, whose page tree cannot be read or that has more than
// kMaxDocumentPages pages is Unreadable, as is every PDF when the module cannot
// be loaded; raises the source's read budget.
DocumentPages ReadPdfPages(FileSource& source);

}  // namespace tabulon
