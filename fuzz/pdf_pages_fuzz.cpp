// Any bytes through qpdf and the page tree walk: measured pages have a positive
// size, never more than the page limit, and the read budget holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/measure/pdf_page_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tabulon::FileSource source(std::string_view(reinterpret_cast<const char*>(data), size));
  const tabulon::DocumentPages pages = tabulon::ReadPdfPages(source);
  if (pages.status == tabulon::DocumentStatus::Measured) {
    if (pages.pages.empty() || pages.pages.size() > tabulon::kMaxDocumentPages) __builtin_trap();
    for (const tabulon::PageSize& page : pages.pages) {
      if (!(page.widthPt > 0) || !(page.heightPt > 0)) __builtin_trap();
    }
  }
  if (source.bytes_fetched() > tabulon::kPdfReadBudget) __builtin_trap();
  return 0;
}
