/*
 * Reads a resolution from an EXIF block with libexif, and separately checks by hand that a block
 * prefix holds IFD0's whole entry table. ReadExifResolution adds the Exif header when it is
 * missing and loads the block. It then takes IFD0's X and Y resolution and unit through two
 * helpers that turn short or wrongly typed entries into 0, converts centimetre units, and drops
 * unusable values.
 */
#include "core/measure/exif_resolution_reader.h"
#include "core/units.h"

#include <cmath>
#include <string>

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include "core/measure/byte_order.h"
#include "core/measure/picture_header.h"

namespace tabulon {
namespace {

// In TIFF, ResolutionUnit 3 means centimetres; 2 (inch), 1 or an absent tag keep the stored value
// unchanged.
constexpr unsigned kUnitCentimetre = 3;

// Divides the numerator by the denominator of a RATIONAL or SRATIONAL entry, so 300/1 gives 300. A
// zero denominator, a short entry or any other format gives 0, which IsUsableDpi later rejects.
double RationalValue(ExifEntry* entry, ExifByteOrder order) {
  if (!entry || entry->components < 1 || !entry->data) return 0;
  if (entry->format == EXIF_FORMAT_RATIONAL && entry->size >= 8) {
    ExifRational r = exif_get_rational(entry->data, order);
    return r.denominator == 0 ? 0 : static_cast<double>(r.numerator) / r.denominator;
  }
  if (entry->format == EXIF_FORMAT_SRATIONAL && entry->size >= 8) {
    ExifSRational r = exif_get_srational(entry->data, order);
    return r.denominator == 0 ? 0 : static_cast<double>(r.numerator) / r.denominator;
  }
  return 0;
}

// Accepts SHORT or LONG; any other format reads as unit 0, which is then handled like inches.
unsigned ShortValue(ExifEntry* entry, ExifByteOrder order) {
  if (!entry || entry->components < 1 || !entry->data) return 0;
  if (entry->format == EXIF_FORMAT_SHORT && entry->size >= 2) {
    return exif_get_short(entry->data, order);
  }
  if (entry->format == EXIF_FORMAT_LONG && entry->size >= 4) {
    return exif_get_long(entry->data, order);
  }
  return 0;
}

}  // namespace

bool ReadExifResolution(std::string_view exif, double& xDpi, double& yDpi) {
  xDpi = 0;
  yDpi = 0;
  // The cap keeps the size within the unsigned length that is passed to libexif.
  if (exif.empty() || exif.size() > 0xFFFFFFu) return false;
  // libexif finds the block by its "Exif\0\0" header; WebP carries it bare.
  std::string prefixed;
  if (exif.substr(0, 6) != std::string_view("Exif\0\0", 6)) {
    prefixed.reserve(exif.size() + 6);
    prefixed.append("Exif\0\0", 6);
    prefixed.append(exif);
    exif = prefixed;
  }
  // exif_data_new comes with no log, so libexif stays silent. The option turned
  // off below would make libexif invent 72 dpi for files that have none.
  ExifData* data = exif_data_new();
  if (!data) return false;
  exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(data, reinterpret_cast<const unsigned char*>(exif.data()),
                      static_cast<unsigned>(exif.size()));
  ExifContent* ifd0 = data->ifd[EXIF_IFD_0];
  ExifByteOrder order = exif_data_get_byte_order(data);
  double x = RationalValue(exif_content_get_entry(ifd0, EXIF_TAG_X_RESOLUTION), order);
  double y = RationalValue(exif_content_get_entry(ifd0, EXIF_TAG_Y_RESOLUTION), order);
  unsigned unit = ShortValue(exif_content_get_entry(ifd0, EXIF_TAG_RESOLUTION_UNIT), order);
  exif_data_unref(data);
  // Example: XResolution 118.11 with unit 3 gives 118.11 × 2.54 ≈ 300 dpi. The result is checked
  // again below, because a usable raw value can leave the usable range once it is scaled.
  double factor = unit == kUnitCentimetre ? kCmPerInch : 1.0;
  if (IsUsableDpi(x)) xDpi = x * factor;
  if (IsUsableDpi(y)) yDpi = y * factor;
  xDpi = IsUsableDpi(xDpi) ? xDpi : 0;
  yDpi = IsUsableDpi(yDpi) ? yDpi : 0;
  return xDpi > 0 || yDpi > 0;
}

// Looks only at an 8-byte TIFF header, then at the IFD offset a 2-byte count, count entries of 12
// bytes and a 4-byte next offset. Example: offset 8 with 10 entries needs 8 + 2 + 120 + 4 = 134
// bytes.
bool ExifIfd0Complete(std::string_view exif) {
  if (exif.substr(0, 6) == std::string_view("Exif\0\0", 6)) exif.remove_prefix(6);
  if (exif.size() < 8) return false;
  bool big = exif.substr(0, 4) == std::string_view("MM\0*", 4);
  if (!big && exif.substr(0, 4) != std::string_view("II*\0", 4)) return false;
  std::uint64_t offset = big ? Be32(exif, 4) : Le32(exif, 4);
  if (offset > exif.size() || exif.size() - offset < 2) return false;
  std::uint64_t count = big ? Be16(exif, offset) : Le16(exif, offset);
  return offset + 2 + count * 12 + 4 <= exif.size();
}

}  // namespace tabulon
