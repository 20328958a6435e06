#pragma once
// Photoshop documents (PSD and PSB): size from the file header, resolution from
// image resource 0x03ED (16.16 fixed point, always pixels per inch).

#include "core/measure/file_source.h"
#include "core/measure/picture_header.h"

namespace tabulon {

bool ReadPsdHeader(FileSource& source, PictureHeader& header);

}  // namespace tabulon
