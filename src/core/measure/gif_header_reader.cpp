/*
 * Takes the logical screen size from a GIF's fixed 13-byte head. Resolution is always left at 0,
 * and a zero width or height fails the read.
 */
#include "core/measure/gif_header_reader.h"

#include "core/measure/byte_order.h"

namespace tabulon {

bool ReadGifHeader(FileSource& source, PictureHeader& header) {
  std::string_view b = source.head();
  if (b.size() < 13) return false;  // signature, version and screen descriptor
  if (b.substr(0, 6) != "GIF87a" && b.substr(0, 6) != "GIF89a") return false;
  header.pixelWidth = Le16(b, 6);
  header.pixelHeight = Le16(b, 8);
  header.xDpi = header.yDpi = 0;
  return header.pixelWidth > 0 && header.pixelHeight > 0;
}

}  // namespace tabulon
