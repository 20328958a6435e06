// Any bytes as a PNG file for its header reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/measure/file_source.h"
#include "core/measure/png_header_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tabulon::FileSource source(std::string_view(reinterpret_cast<const char*>(data), size));
  tabulon::PictureHeader h; (void)tabulon::ReadPngHeader(source, h);
  return 0;
}
