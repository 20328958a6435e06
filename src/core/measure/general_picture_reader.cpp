/*
 * Picks a header reader by the file's magic bytes, and on success fills missing resolution through
 * ApplyDefaultDpi. JPEG is the special case: a JpegHeader the caller already parsed is reused
 * instead of reading again. Its resolution comes from JFIF when the unit is real and both
 * densities are set, else from the EXIF values the JPEG reader stored.
 */
#include "core/measure/general_picture_reader.h"
#include "core/units.h"

#include "core/measure/bmp_header_reader.h"
#include "core/measure/gif_header_reader.h"
#include "core/measure/png_header_reader.h"
#include "core/measure/psd_header_reader.h"
#include "core/measure/tiff_header_reader.h"
#include "core/measure/webp_header_reader.h"

namespace tabulon {
namespace {

// JFIF density units: 1 is dots per inch and 2 is dots per centimetre. Any other unit, such as 0
// (aspect ratio only), gives no resolution here.
constexpr std::uint8_t kUnitInch = 1;
constexpr std::uint8_t kUnitCentimetre = 2;

bool StartsWith(std::string_view head, std::string_view magic) {
  return head.substr(0, magic.size()) == magic;
}

// JFIF with a real unit and both densities; otherwise EXIF IFD0; otherwise none.
void JpegResolution(const JpegHeader& jpeg, PictureHeader& header) {
  header.pixelWidth = jpeg.width;
  header.pixelHeight = jpeg.height;
  header.xDpi = header.yDpi = 0;
  bool unitKnown = jpeg.densityUnit == kUnitInch || jpeg.densityUnit == kUnitCentimetre;
  // Example: unit 2 with densities 118 × 118 gives 118 × 2.54 ≈ 299.7 dpi on both axes.
  if (unitKnown && jpeg.xDensity > 0 && jpeg.yDensity > 0) {
    double factor = jpeg.densityUnit == kUnitCentimetre ? kCmPerInch : 1.0;
    header.xDpi = jpeg.xDensity * factor;
    header.yDpi = jpeg.yDensity * factor;
    return;
  }
  // Either EXIF axis may be 0 here; ApplyDefaultDpi fills it in after the read succeeds.
  header.xDpi = jpeg.exifXDpi;
  header.yDpi = jpeg.exifYDpi;
}

bool ReadJpeg(FileSource& source, PictureHeader& header, const JpegHeader* jpeg, bool jpegRead) {
  if (jpeg) {
    // A JPEG that the caller's earlier read rejected fails here instead of being parsed a second
    // time.
    if (!jpegRead) return false;
    JpegResolution(*jpeg, header);
    return true;
  }
  JpegHeader own;
  if (!ReadJpegHeader(source, own)) return false;
  JpegResolution(own, header);
  return true;
}

}  // namespace

PictureFormat SniffFormat(std::string_view head) {
  if (StartsWith(head, "\xFF\xD8\xFF")) return PictureFormat::Jpeg;
  if (StartsWith(head, "\x89PNG\r\n\x1A\n")) return PictureFormat::Png;
  if (StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a")) return PictureFormat::Gif;
  if (StartsWith(head, "BM")) return PictureFormat::Bmp;
  // Both byte orders of classic TIFF (42) and of BigTIFF (43) go to the TIFF reader.
  if (StartsWith(head, std::string_view("II*\0", 4)) ||
      StartsWith(head, std::string_view("MM\0*", 4)) ||
      StartsWith(head, std::string_view("II+\0", 4)) ||
      StartsWith(head, std::string_view("MM\0+", 4))) {
    return PictureFormat::Tiff;
  }
  // The size check keeps substr(8, 4) in range; a RIFF tag alone could be another RIFF format.
  if (head.size() >= 12 && StartsWith(head, "RIFF") && head.substr(8, 4) == "WEBP") {
    return PictureFormat::Webp;
  }
  if (StartsWith(head, "8BPS")) return PictureFormat::Psd;
  return PictureFormat::Unknown;
}

bool ReadGeneralPicture(FileSource& source, PictureHeader& header, const JpegHeader* jpeg,
                        bool jpegRead) {
  bool ok = false;
  switch (SniffFormat(source.head())) {
    case PictureFormat::Jpeg: ok = ReadJpeg(source, header, jpeg, jpegRead); break;
    case PictureFormat::Png: ok = ReadPngHeader(source, header); break;
    case PictureFormat::Gif: ok = ReadGifHeader(source, header); break;
    case PictureFormat::Bmp: ok = ReadBmpHeader(source, header); break;
    case PictureFormat::Tiff: ok = ReadTiffHeader(source, header); break;
    case PictureFormat::Webp: ok = ReadWebpHeader(source, header); break;
    case PictureFormat::Psd: ok = ReadPsdHeader(source, header); break;
    case PictureFormat::Unknown: break;
  }
  // Only a header that was read successfully gets default resolution filled in.
  if (!ok) return false;
  ApplyDefaultDpi(header);
  return true;
}

}  // namespace tabulon
