#pragma once
// PNG through libpng: IHDR size and the pHYs chunk, read up to the first IDAT.

#include "core/measure/file_source.h"
#include "core/measure/picture_header.h"

namespace tabulon {

// pHYs in pixels per metre with both values above 0: ppm × 0.0254 (not rounded
// to whole dots per inch); otherwise no resolution.
bool ReadPngHeader(FileSource& source, PictureHeader& header);

}  // namespace tabulon
