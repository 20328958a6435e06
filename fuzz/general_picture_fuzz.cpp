// Any bytes through the format sniffing and the reader it picks, with the
// resolution rules applied.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/measure/file_source.h"
#include "core/measure/general_picture_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tabulon::FileSource source(std::string_view(reinterpret_cast<const char*>(data), size));
  tabulon::PictureHeader h;
  if (tabulon::ReadGeneralPicture(source, h)) {
    // Missing resolutions are always replaced by a usable one.
    if (!tabulon::IsUsableDpi(h.xDpi) || !tabulon::IsUsableDpi(h.yDpi)) __builtin_trap();
  }
  return 0;
}
