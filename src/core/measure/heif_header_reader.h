#pragma once
// HEIC, HEIF and AVIF pictures through libheif, in the PDF and HEIF reader
// module, which is loaded on the first PDF or HEIF file (libheif brings its
// codecs with it): the primary picture's size after its rotation and mirror
// properties (they are part of the picture), the resolution of its EXIF block,
// the colour depth from its bit depth and channels. Only the boxes are read,
// within the source's read budget; no pixel is decoded.

#include <string>
#include <string_view>

#include "core/measure/file_source.h"
#include "core/measure/picture_header.h"

namespace tabulon {

// True when the head of a file is a HEIF file libheif knows (by the major brand
// of its ftyp box).
bool LooksLikeHeif(std::string_view head);

struct HeifPicture {
  enum class Status { Measured, NotThisKind, Unreadable };
  Status status = Status::NotThisKind;
  PictureHeader header;   // resolution 0 per axis when there is none
  double colorDepth = 0;  // bits per pixel: bit depth × (3 colour channels + alpha)
  std::string detail;     // Unreadable: why
};

// Unreadable for every such file when the module cannot be loaded.
HeifPicture ReadHeifPicture(FileSource& source);

}  // namespace tabulon
