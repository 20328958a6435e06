#pragma once
// The small picture a camera stores in a JPEG's EXIF block (IFD1), which a
// thumbnail view can show instead of decoding millions of pixels.

#include <string>
#include <string_view>

namespace tabulon {

// The bytes of the EXIF thumbnail (itself a JPEG) of a JPEG file, found in
// `head`, the first bytes of the file; empty when there is none inside them.
std::string ExifThumbnailFromJpeg(std::string_view head);

}  // namespace tabulon
