#include "core/measure/tiff_header_reader.h"
#include "core/units.h"

#include <cstdarg>
#include <cstdint>

#include <tiffio.h>

namespace tabulon {
namespace {

struct Handle {
  FileSource* file;
  std::uint64_t position;
};

tmsize_t ReadProc(thandle_t h, void* out, tmsize_t length) {
  auto* handle = static_cast<Handle*>(h);
  FileSource& file = *handle->file;
  if (length < 0 || handle->position >= file.size()) return 0;
  std::uint64_t left = file.size() - handle->position;
  std::uint64_t wanted = static_cast<std::uint64_t>(length) < left
                             ? static_cast<std::uint64_t>(length)
                             : left;
  if (!file.ReadAt(handle->position, static_cast<std::size_t>(wanted), out)) return -1;
  handle->position += wanted;
  return static_cast<tmsize_t>(wanted);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  auto* handle = static_cast<Handle*>(h);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = handle->position;
  if (whence == SEEK_END) base = handle->file->size();
  handle->position = base + offset;
  return handle->position;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<Handle*>(h)->file->size(); }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// Returning 1 keeps libtiff from passing the message on to its global handler.
int QuietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Bits of a sample in a picture that can be read: 1 to 16, or the 24, 32 and
// 64 of floating point and wide integer samples.
bool IsSaneBitsPerSample(std::uint16_t bits) {
  return (bits >= 1 && bits <= 16) || bits == 24 || bits == 32 || bits == 64;
}
constexpr std::uint16_t kMaxSamplesPerPixel = 64;
// Strips or tiles whose place is checked besides the last one, evenly spread.
constexpr std::uint32_t kStrilesChecked = 64;

// Whether the first directory describes a picture that can be read: sane bits
// and samples, and strips or tiles whose data lies inside the file (a sparse
// one, with no bytes, is allowed; at least one holds data). libtiff opens
// directories other readers refuse, and their sizes are noise.
bool DescribesReadablePicture(TIFF* tif, std::uint64_t fileSize) {
  std::uint16_t bits = 0, samples = 0;
  if (TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits) != 1 || !IsSaneBitsPerSample(bits)) return false;
  if (TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples) != 1 || samples < 1 ||
      samples > kMaxSamplesPerPixel)
    return false;
  const std::uint32_t striles = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  if (striles == 0) return false;
  bool data = false;
  auto inside = [&](std::uint32_t strile) {
    int error = 0;
    const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tif, strile, &error);
    if (error) return false;
    const std::uint64_t count = TIFFGetStrileByteCountWithErr(tif, strile, &error);
    if (error) return false;
    if (count == 0) return true;
    if (offset < 8 || offset > fileSize || count > fileSize - offset) return false;
    data = true;
    return true;
  };
  // A truncated file loses its last strips first.
  const std::uint32_t step = striles / kStrilesChecked + 1;
  for (std::uint64_t strile = 0; strile < striles; strile += step) {
    if (!inside(static_cast<std::uint32_t>(strile))) return false;
  }
  return inside(striles - 1) && data;
}

}  // namespace

bool ReadTiffHeader(FileSource& source, PictureHeader& header) {
  Handle handle{&source, 0};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return false;
  TIFFOpenOptionsSetErrorHandlerExtR(options, QuietHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, QuietHandler, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, 64 << 20);
  // "m": no mapping; "O": strip and tile offsets are loaded only on demand,
  // so a directory of a huge striped file costs a few hundred bytes.
  TIFF* tif = TIFFClientOpenExt("picture", "rmO", &handle, ReadProc, WriteProc, SeekProc,
                                CloseProc, SizeProc, MapProc, UnmapProc, options);
  TIFFOpenOptionsFree(options);
  if (!tif) return false;
  std::uint32_t width = 0, height = 0;
  bool ok = TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
            TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) == 1 &&
            DescribesReadablePicture(tif, source.size());
  float x = 0, y = 0;
  std::uint16_t unit = RESUNIT_INCH;
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) != 1) x = 0;
  if (TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) != 1) y = 0;
  if (TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit) != 1) unit = RESUNIT_INCH;
  TIFFClose(tif);
  if (!ok) return false;
  double factor = unit == RESUNIT_CENTIMETER ? kCmPerInch : 1.0;
  header.pixelWidth = width;
  header.pixelHeight = height;
  header.xDpi = IsUsableDpi(x) ? x * factor : 0;
  header.yDpi = IsUsableDpi(y) ? y * factor : 0;
  return true;
}

}  // namespace tabulon
