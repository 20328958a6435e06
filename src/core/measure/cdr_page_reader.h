#pragma once
// Page sizes of a CorelDRAW file. The file is read within kCdrReadBudget and its
// bytes handed to libcdr (never its path) in the CorelDRAW reader module,
// which is loaded on the first CorelDRAW file: linking libcdr (and ICU and lcms2
// with it) into the programs would slow every start.

#include <cstdint>
#include <string_view>

#include "core/measure/document_pages.h"
#include "core/measure/file_source.h"

namespace tabulon {

// The largest CorelDRAW file measured: libcdr reads the whole file into memory
// (twice, briefly), so a giant one is refused rather than read.
inline constexpr std::uint64_t kCdrMaxFileSize = 64u << 20;
// What reading such a file fetches: the file after its first block, rounded up
// to whole blocks.
inline constexpr std::uint64_t kCdrReadBudget = kCdrMaxFileSize + 2 * FileSource::kFirstBlock;

// True when the head of a file shows a CorelDRAW file: a RIFF form "CDRv" (any
// case; v the version), or a zip package that names an entry in "content/"
// (the form of newer versions). Files of the oldest form ("WL") are not named
// here; ReadCdrPages still measures them when libcdr reads them.
bool LooksLikeCdr(std::string_view head);

// Each page's size. A file of this kind that libcdr cannot read (a version it
// does not know, a damaged file), one larger than kCdrMaxFileSize, one of more
// than kMaxDocumentPages pages or one that takes libcdr too long is Unreadable,
// as is every such file when the module cannot be loaded; raises the source's
// read budget.
DocumentPages ReadCdrPages(FileSource& source);

}  // namespace tabulon
