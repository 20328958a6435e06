// The head of a JPEG file as the EXIF thumbnail finder sees it: any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/browse/exif_thumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string thumbnail = tabulon::ExifThumbnailFromJpeg(bytes);
  // A thumbnail is a JPEG from inside the input, never more bytes than were given.
  if (!thumbnail.empty() && (thumbnail.size() > size || static_cast<unsigned char>(thumbnail[0]) != 0xFF))
    __builtin_trap();
  return 0;
}
