#pragma once
// A PDF's page tree read with qpdf (in the PDF and HEIF reader module): each
// page's size from its boxes, nothing rendered. qpdf repairs damaged
// cross-reference tables; every read goes through the input, within its budget.

#include "core/measure/document_pages.h"
#include "core/measure/reader_input.h"

namespace tabulon {

// Each page's trim box (else crop box, else media box; each cut to the box it
// lies in) times the page's user unit, turned by its rotation. A file that needs
// a password, whose page tree cannot be read or that has more than
// kMaxDocumentPages pages is Unreadable, as is one whose repair would pass the
// input's read budget.
DocumentPages ReadPdfPageTree(const ReaderInput& input);

}  // namespace tabulon
