/*
 * Reads a Photoshop header from the file's head block, then follows the colour mode data length to
 * the image resource section and walks its records for the resolution. A file whose later sections
 * cannot be read keeps the size it read and a resolution of 0.
 */
#include "core/measure/psd_header_reader.h"

#include <cstdint>

#include "core/measure/byte_order.h"

namespace tabulon {
namespace {

constexpr std::size_t kFileHeader = 26;
constexpr std::uint16_t kResolutionInfo = 0x03ED;
constexpr int kMaxResources = 10000;

// Sets ok to false and returns 0 when the four bytes cannot be viewed.
std::uint32_t ReadBe32(FileSource& source, std::uint64_t offset, bool& ok) {
  std::string_view b;
  ok = source.View(offset, 4, b);
  return ok ? Be32(b, 0) : 0;
}

// Walks the image resource section [begin, end) for the resolution record.
void FindResolution(FileSource& source, std::uint64_t begin, std::uint64_t end,
                    PictureHeader& header) {
  std::uint64_t at = begin;
  // Twelve bytes is the smallest record (signature, id, a two-byte empty name and the size), and
  // kMaxResources bounds the walk.
  for (int n = 0; n < kMaxResources && end - at >= 12; ++n) {
    std::string_view b;
    if (!source.View(at, 7, b)) return;  // signature, id, name length
    std::uint16_t id = Be16(b, 4);
    // The name is a length byte plus its characters, padded to even: length 0 gives 2, and length
    // 3 gives 4.
    std::uint64_t nameField = (1 + ByteAt(b, 6) + 1) & ~std::uint64_t{1};  // padded to even
    if (nameField + 10 > end - at) return;
    bool ok = false;
    std::uint64_t dataAt = at + 6 + nameField + 4;
    std::uint64_t size = ReadBe32(source, dataAt - 4, ok);
    if (!ok || size > end - dataAt) return;
    if (id == kResolutionInfo && size >= 16) {
      if (!source.View(dataAt, 16, b)) return;
      // Signed 16.16 fixed point: 0x00480000 gives 72.0, and a negative value gives a resolution
      // that counts as missing.
      header.xDpi = static_cast<std::int32_t>(Be32(b, 0)) / 65536.0;
      header.yDpi = static_cast<std::int32_t>(Be32(b, 8)) / 65536.0;
      return;
    }
    at = dataAt + ((size + 1) & ~std::uint64_t{1});
    if (at > end) return;
  }
}

}  // namespace

bool ReadPsdHeader(FileSource& source, PictureHeader& header) {
  std::string_view b = source.head();
  if (b.size() < kFileHeader || b.substr(0, 4) != "8BPS") return false;
  std::uint16_t version = Be16(b, 4);
  if (version != 1 && version != 2) return false;
  header.pixelHeight = Be32(b, 14);
  header.pixelWidth = Be32(b, 18);
  header.xDpi = header.yDpi = 0;
  if (header.pixelWidth <= 0 || header.pixelHeight <= 0) return false;
  bool ok = false;
  std::uint64_t colourData = ReadBe32(source, kFileHeader, ok);
  if (!ok) return true;
  std::uint64_t sectionAt = kFileHeader + 4 + colourData;
  std::uint64_t sectionLength = ReadBe32(source, sectionAt, ok);
  if (!ok) return true;
  std::uint64_t begin = sectionAt + 4;
  std::uint64_t end = begin + sectionLength;
  if (end > source.size()) end = source.size();
  FindResolution(source, begin, end, header);
  return true;
}

}  // namespace tabulon
