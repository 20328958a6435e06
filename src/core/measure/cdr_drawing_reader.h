#pragma once
// The part of CorelDRAW reading that runs libcdr (in the CorelDRAW reader
// module): a file's bytes parsed through a drawing interface that keeps each
// page's size and draws nothing.

#include <chrono>
#include <cstddef>

#include "core/measure/document_pages.h"

namespace tabulon {

// How long libcdr may work on one file's drawing before it is given up on.
inline constexpr std::chrono::seconds kCdrTimeLimit{5};

// Measured with every page's size, or Unreadable: a version libcdr does not
// read, a damaged file, more than kMaxDocumentPages pages, a page without a
// size, or past kCdrTimeLimit.
DocumentPages ReadCdrDrawing(const unsigned char* bytes, std::size_t size);

}  // namespace tabulon
