#pragma once
// Resolution from an EXIF block: IFD0's XResolution and YResolution with its
// ResolutionUnit, through libexif. IFD1 (the thumbnail's) is never consulted.

#include <string_view>

namespace tabulon {

// exif: a TIFF-structured EXIF block, with or without the "Exif\0\0" prefix.
// Sets each axis in dots per inch (centimetre units × 2.54; inch, none or no
// unit as stored), or 0 when that axis has no usable value. Returns true when
// at least one axis was found.
bool ReadExifResolution(std::string_view exif, double& xDpi, double& yDpi);

// True when the block holds IFD0's whole entry table (so a prefix of a longer
// block can be read without losing IFD0's inline values such as the unit).
bool ExifIfd0Complete(std::string_view exif);

}  // namespace tabulon
