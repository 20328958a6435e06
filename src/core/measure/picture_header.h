#pragma once
// What a header reader reports about one picture: its size in pixels and its
// resolution in dots per inch, each axis on its own. A resolution that is not
// finite or not above 0 counts as missing.

#include <cstdint>

namespace tabulon {

// The resolution reported for pictures that carry none (what the Windows
// imaging library reports for such files).
inline constexpr double kDefaultDpi = 96.0;

struct PictureHeader {
  double pixelWidth = 0;
  double pixelHeight = 0;
  double xDpi = 0;  // 0 when the file gives none
  double yDpi = 0;
};

// True when a resolution read from a file can be used.
bool IsUsableDpi(double dpi);

// Replaces every missing resolution by kDefaultDpi.
void ApplyDefaultDpi(PictureHeader& header);

}  // namespace tabulon
