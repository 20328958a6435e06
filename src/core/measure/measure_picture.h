#pragma once
// Measuring one picture file: pixel size, resolution, printed size and area.

#include <filesystem>

namespace tabulon {

// The measurement of one picture. All doubles, in this order.
struct PictureInfo {
  double widthCm = 0;      // pixel width ÷ horizontal resolution, in centimetres
  double heightCm = 0;     // pixel height ÷ vertical resolution, in centimetres
  double areaM2 = 0;       // widthCm × heightCm × 0.0001, from the unrounded values
  double pixelHeight = 0;
  double pixelWidth = 0;
  double resolution = 0;   // vertical; for a JFIF centimetre unit the density as stored
  double colorDepth = 0;   // always 24
};

// True when the file's name makes it a JPEG for measuring: its extension (from
// the last dot of the file name on) contains .jpg, .jpeg, .jpe or .jfif in any case.
bool HasJpegExtension(const std::filesystem::path& path);

// Measures one file. False when it is not a picture that can be measured; info
// may then be partly written and must be ignored. Thread-safe; keeps no state.
bool MeasurePicture(const std::filesystem::path& path, PictureInfo& info);

}  // namespace tabulon
