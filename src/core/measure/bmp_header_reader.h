#pragma once
// BMP: the file header and the info header are fixed records read directly.

#include "core/measure/file_source.h"
#include "core/measure/picture_header.h"

namespace tabulon {

// Info header of 40 bytes or more: pixels per metre × 0.0254 when both are above
// 0; height as its absolute value. Core (OS/2, 12 bytes) header: no resolution.
bool ReadBmpHeader(FileSource& source, PictureHeader& header);

}  // namespace tabulon
