#pragma once
// Builds small HEIC and AVIF files with libheif's encoder, for tests, fuzz seeds
// and the benchmark corpus: rotation and mirror properties from an EXIF-style
// orientation, an EXIF block, alpha, 10-bit samples.

#include <string>

namespace tabulon::test {

struct HeifLayout {
  int width = 64, height = 48;
  int orientation = 1;  // 1-8 as in EXIF; libheif writes irot/imir for it
  std::string exif;     // TIFF-structured block (MakeExif); empty: none
  bool alpha = false;
  int bitDepth = 8;     // 8 or 10
  bool avif = false;    // AV1 instead of HEVC
};

// Empty when the encoder is missing or fails.
std::string MakeHeif(const HeifLayout& layout);

}  // namespace tabulon::test
