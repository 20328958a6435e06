/*
 * Checks the RIFF and WEBP tags and takes the canvas size from libwebp over the head block. Only
 * when the first chunk is VP8X does it walk the chunks to an EXIF chunk, whose resolution replaces
 * the zeros.
 */
#include "core/measure/webp_header_reader.h"

#include <cstdint>

#include <webp/decode.h>

#include "core/measure/byte_order.h"
#include "core/measure/exif_resolution_reader.h"

namespace tabulon {
namespace {

constexpr std::uint64_t kRiffHeader = 12;
constexpr std::uint64_t kChunkHeader = 8;
constexpr std::uint32_t kMaxExif = 16u << 20;
constexpr int kMaxChunks = 1000;

// Walks the RIFF chunks of an extended WebP file for "EXIF".
void FindExifResolution(FileSource& source, PictureHeader& header) {
  std::string_view b = source.head();
  // The RIFF size counts from byte 8: a size of 100 ends the file at byte 108, clamped to the real
  // size.
  std::uint64_t end = kChunkHeader + Le32(b, 4);  // RIFF payload size
  if (end > source.size()) end = source.size();
  std::uint64_t at = kRiffHeader;
  for (int n = 0; n < kMaxChunks && at <= end && end - at >= kChunkHeader; ++n) {
    std::string_view chunk;
    if (!source.View(at, kChunkHeader, chunk)) return;
    std::uint64_t size = Le32(chunk, 4);
    std::uint64_t dataAt = at + kChunkHeader;
    if (size > end - dataAt) return;
    if (chunk.substr(0, 4) == "EXIF") {
      // EXIF data above 16 MiB is not read, which keeps the view's length bounded.
      if (size > kMaxExif || !source.View(dataAt, static_cast<std::size_t>(size), chunk)) return;
      double x = 0, y = 0;
      ReadExifResolution(chunk, x, y);
      header.xDpi = x;
      header.yDpi = y;
      return;
    }
    // Odd-sized chunks carry a pad byte: a size of 5 puts the next chunk 6 bytes after the data.
    at = dataAt + size + (size & 1);
  }
}

}  // namespace

bool ReadWebpHeader(FileSource& source, PictureHeader& header) {
  std::string_view b = source.head();
  if (b.size() < 30 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WEBP") return false;
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(reinterpret_cast<const std::uint8_t*>(b.data()), b.size(), &features) !=
      VP8_STATUS_OK) {
    return false;
  }
  header.pixelWidth = features.width;
  header.pixelHeight = features.height;
  header.xDpi = header.yDpi = 0;
  if (b.substr(12, 4) == "VP8X") FindExifResolution(source, header);
  return true;
}

}  // namespace tabulon
