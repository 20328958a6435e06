#pragma once
// A HEIC, HEIF or AVIF file's boxes read with libheif (in the PDF and HEIF
// reader module): the primary picture's size after its rotation and mirror
// properties (they are part of the picture), its bit depth and alpha, and its
// EXIF block. Every read goes through the input, within its budget; no pixel
// is decoded.

#include <string>

#include "core/measure/reader_input.h"

namespace tabulon {

struct HeifBoxes {
  enum class Status { Read, NotThisKind, Unreadable };
  Status status = Status::NotThisKind;
  int width = 0;
  int height = 0;
  int lumaBits = 0;  // 0 when the file does not say
  bool alpha = false;
  std::string exif;    // the EXIF block's TIFF data (from its byte order mark on); empty when none
  std::string detail;  // Unreadable: why
};

// NotThisKind unless libheif knows the file by its ftyp box.
HeifBoxes ReadHeifBoxes(const ReaderInput& input);

}  // namespace tabulon
