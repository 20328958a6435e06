#include "core/browse/exif_thumbnail.h"

#include <libexif/exif-data.h>

#include <cstring>

namespace tabulon {
namespace {

unsigned Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

std::string ThumbnailOfExifBlock(std::string_view block) {
  ExifData* data = exif_data_new();
  if (!data) return {};
  exif_data_load_data(data, reinterpret_cast<const unsigned char*>(block.data()),
                      static_cast<unsigned>(block.size()));
  std::string thumbnail;
  // libexif copies the thumbnail only when its offset and length lie inside the block.
  if (data->data && data->size >= 4 && data->data[0] == 0xFF && data->data[1] == 0xD8)
    thumbnail.assign(reinterpret_cast<const char*>(data->data), data->size);
  exif_data_unref(data);
  return thumbnail;
}

}  // namespace

std::string ExifThumbnailFromJpeg(std::string_view head) {
  if (head.size() < 4 || Byte(head, 0) != 0xFF || Byte(head, 1) != 0xD8) return {};
  std::size_t pos = 2;
  // The markers before the first scan; APP1 "Exif" is normally the first one.
  while (pos + 4 <= head.size()) {
    if (Byte(head, pos) != 0xFF) return {};
    const unsigned marker = Byte(head, pos + 1);
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return {};
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
      pos += 2;
      continue;
    }
    const std::size_t length = Byte(head, pos + 2) * 256u + Byte(head, pos + 3);
    if (length < 2) return {};
    const std::size_t start = pos + 4;
    const std::size_t size = length - 2;
    if (size > head.size() - start) return {};
    if (marker == 0xE1 && size >= 6 && std::memcmp(head.data() + start, "Exif\0\0", 6) == 0)
      return ThumbnailOfExifBlock(head.substr(start, size));
    pos = start + size;
  }
  return {};
}

}  // namespace tabulon
