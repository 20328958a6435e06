#pragma once
// WebP: canvas size through libwebp, resolution from the EXIF chunk if any.

#include "core/measure/file_source.h"
#include "core/measure/picture_header.h"

namespace tabulon {

bool ReadWebpHeader(FileSource& source, PictureHeader& header);

}  // namespace tabulon
