#pragma once
// TIFF through libtiff: size and resolution of the first directory, wherever in
// the file it sits. Only the bytes libtiff asks for are read. A directory that
// does not describe a picture that can be read (insane bits or samples, strips
// or tiles outside the file) is not measured.

#include "core/measure/file_source.h"
#include "core/measure/picture_header.h"

namespace tabulon {

// Resolution unit centimetre: × 2.54; inch, none or absent: as stored.
bool ReadTiffHeader(FileSource& source, PictureHeader& header);

}  // namespace tabulon
