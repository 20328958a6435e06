#include "core/measure/cdr_page_reader.h"

#include <algorithm>
#include <vector>

#include "core/measure/cdr_reader_module.h"

namespace tabulon {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The oldest form: "WL" and no more to tell it by.
bool LooksLikeOldestCdr(std::string_view head) { return StartsWith(head, "WL"); }

// The whole file, read through the source within its budget; false when it cannot be.
bool ReadWholeFile(FileSource& source, std::vector<unsigned char>& bytes) {
  bytes.resize(static_cast<std::size_t>(source.size()));
  const std::string_view head = source.head();
  std::copy(head.begin(), head.end(), bytes.begin());
  constexpr std::size_t kChunk = 1u << 20;
  for (std::size_t offset = head.size(); offset < bytes.size();) {
    const std::size_t length = std::min(kChunk, bytes.size() - offset);
    if (!source.ReadAt(offset, length, bytes.data() + offset)) return false;
    offset += length;
  }
  return true;
}

}  // namespace

bool LooksLikeCdr(std::string_view head) {
  if (head.size() >= 12 && StartsWith(head, "RIFF")) {
    const std::string_view form = head.substr(8, 3);
    return form == "CDR" || form == "cdr";
  }
  return StartsWith(head, std::string_view("PK\3\4", 4)) && head.find("content/") != std::string_view::npos;
}

DocumentPages ReadCdrPages(FileSource& source) {
  const bool known = LooksLikeCdr(source.head());
  if (!known && !LooksLikeOldestCdr(source.head())) return {};
  // A file only "WL" names is measured when libcdr reads it; otherwise it is
  // left to the other readers.
  auto failed = [known](DocumentPages unreadable) { return known ? unreadable : DocumentPages{}; };
  if (source.size() > kCdrMaxFileSize) return failed(UnreadableDocument("CorelDRAW file too large"));
  source.SetReadBudget(std::max(source.readBudget(), kCdrReadBudget));
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(source, bytes)) return failed(UnreadableDocument("CorelDRAW file cannot be read"));
  DocumentPages pages = ReadCdrDrawingInModule(bytes.data(), bytes.size());
  return pages.status == DocumentStatus::Measured ? pages : failed(std::move(pages));
}

}  // namespace tabulon
