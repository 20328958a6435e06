// Any bytes through the EPS header reader: a measured page has a positive size,
// and the read budget holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/measure/eps_header_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tabulon::FileSource source(std::string_view(reinterpret_cast<const char*>(data), size));
  const tabulon::DocumentPages pages = tabulon::ReadEpsPage(source);
  if (pages.status == tabulon::DocumentStatus::Measured) {
    if (pages.pages.size() != 1) __builtin_trap();
    if (!(pages.pages[0].widthPt > 0) || !(pages.pages[0].heightPt > 0)) __builtin_trap();
  }
  if (source.bytes_fetched() > tabulon::FileSource::kReadBudget) __builtin_trap();
  return 0;
}
