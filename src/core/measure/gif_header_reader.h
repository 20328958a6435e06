#pragma once
// GIF: the logical screen size from the fixed header; GIF has no resolution.

#include "core/measure/file_source.h"
#include "core/measure/picture_header.h"

namespace tabulon {

bool ReadGifHeader(FileSource& source, PictureHeader& header);

}  // namespace tabulon
