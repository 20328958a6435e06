/*
 * Reads a BMP's pixel size and resolution from the fixed headers in the file's head, checking the
 * length before any field is read.
 */
#include "core/measure/bmp_header_reader.h"
#include "core/units.h"

#include <cstdint>
#include <cstdlib>

#include "core/measure/byte_order.h"

namespace tabulon {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeader = 40;

}  // namespace

bool ReadBmpHeader(FileSource& source, PictureHeader& header) {
  std::string_view b = source.head();
  // 18 bytes are the least needed to read the info header's size at offset 14.
  if (b.size() < kFileHeader + 4 || b.substr(0, 2) != "BM") return false;
  std::uint32_t infoSize = Le32(b, kFileHeader);
  if (infoSize == kCoreHeader) {
    if (b.size() < kFileHeader + kCoreHeader) return false;
    header.pixelWidth = Le16(b, 18);
    header.pixelHeight = Le16(b, 20);
    header.xDpi = header.yDpi = 0;
    return true;
  }
  // Any info header size of 40 or more is read at the 40-byte layout's offsets.
  if (infoSize < kInfoHeader || b.size() < kFileHeader + kInfoHeader) return false;
  auto width = static_cast<std::int32_t>(Le32(b, 18));
  auto height = static_cast<std::int32_t>(Le32(b, 22));
  // A negative height is accepted and stored as its absolute value; a width of 0 or less, or a
  // zero height, is refused.
  if (width <= 0 || height == 0) return false;
  auto xPpm = static_cast<std::int32_t>(Le32(b, 38));
  auto yPpm = static_cast<std::int32_t>(Le32(b, 42));
  header.pixelWidth = width;
  header.pixelHeight = std::llabs(static_cast<long long>(height));
  // Example: 2835 pixels per metre on both axes gives about 72 dpi. A value of 0 or less on either
  // axis leaves both resolutions at 0.
  if (xPpm > 0 && yPpm > 0) {
    header.xDpi = xPpm * kMetresPerInch;
    header.yDpi = yPpm * kMetresPerInch;
  } else {
    header.xDpi = header.yDpi = 0;
  }
  return true;
}

}  // namespace tabulon
