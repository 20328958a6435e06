// Any bytes as an EXIF block.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/measure/exif_resolution_reader.h"

// Runs the EXIF resolution reader on the raw input alone, with no file source or read budget in
// play.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Both outputs start at zero so they hold defined values even when the reader leaves them unset.
  double x = 0, y = 0;
  (void)tabulon::ReadExifResolution(std::string_view(reinterpret_cast<const char*>(data), size),
                                    x, y);
  return 0;
}
