// Any bytes through the CorelDRAW reader and libcdr, in this process: measured
// pages have a positive size, never more than the page limit, and the read
// budget holds. Inputs are capped at 256 KiB: libcdr copies and walks the whole
// file, and longer inputs only slow the search.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/measure/cdr_drawing_reader.h"
#include "core/measure/cdr_page_reader.h"
#include "core/measure/cdr_reader_module.h"

namespace tabulon {

// The module's work without loading it: this definition is taken instead of the
// core's loader, so the fuzzer sees libcdr's code.
DocumentPages ReadCdrDrawingInModule(const unsigned char* bytes, std::size_t size) {
  return ReadCdrDrawing(bytes, size);
}

}  // namespace tabulon

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (256u << 10)) return 0;
  tabulon::FileSource source(std::string_view(reinterpret_cast<const char*>(data), size));
  const tabulon::DocumentPages pages = tabulon::ReadCdrPages(source);
  if (pages.status == tabulon::DocumentStatus::Measured) {
    if (pages.pages.empty() || pages.pages.size() > tabulon::kMaxDocumentPages) __builtin_trap();
    for (const tabulon::PageSize& page : pages.pages) {
      if (!(page.widthPt > 0) || !(page.heightPt > 0)) __builtin_trap();
    }
  }
  if (source.bytes_fetched() > tabulon::kCdrReadBudget) __builtin_trap();
  return 0;
}
