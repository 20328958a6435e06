// Any bytes as a picture file on the way to a thumbnail tile: the header check
// against the display budget, then, for a JPEG, the budgeted decode at a tile's
// size (with smaller limits, so that each run stays quick).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/browse/display_budget.h"
#include "core/browse/jpeg_display_decoder.h"
#include "core/measure/file_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tabulon::FileSource source(bytes);
  const tabulon::DisplayHeader header = tabulon::CheckDisplayHeader(source);
  if (header.format == tabulon::PictureFormat::Jpeg) {
    tabulon::JpegDisplayLimits limits;
    limits.budgetBytes = 16u << 20;
    limits.maxPixels = 4'000'000;
    limits.maxScans = 16;
    (void)tabulon::DecodeJpegForDisplay(bytes, {100, 90}, [] { return false; }, limits);
  }
  return 0;
}
