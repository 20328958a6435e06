#pragma once
// Reads the header of a JPEG file through libjpeg: frame size, JFIF density and
// the first EXIF block. No pixel is decoded; only the bytes up to the first scan
// are read from the file, and markers that are not needed are skipped unread.

#include <cstdint>

#include "core/measure/file_source.h"

namespace tabulon {

struct JpegHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // As libjpeg reports them: without a JFIF marker unit 0 and densities 1.
  std::uint8_t densityUnit = 0;
  std::uint16_t xDensity = 1;
  std::uint16_t yDensity = 1;
  // From the first EXIF block (IFD0), in dots per inch; 0 when missing. Left at
  // 0 when a usable JFIF density makes EXIF irrelevant.
  double exifXDpi = 0;
  double exifYDpi = 0;
};

// False when libjpeg rejects the header (not a JPEG, empty, truncated, damaged).
// Never prints and never ends the process.
bool ReadJpegHeader(FileSource& source, JpegHeader& header);

}  // namespace tabulon
