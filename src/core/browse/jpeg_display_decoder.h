#pragma once
// Decodes a JPEG for display at a DCT scale (1/8 ... 1): the smallest scale
// whose output still covers the size asked for, with the fast integer IDCT and
// no fancy upsampling, straight into one buffer of 0xFFRRGGBB pixels; the
// caller makes the last, high-quality scaling step. Grey, YCbCr, RGB, CMYK and
// YCCK pictures (Adobe's inverted CMYK too) come out as RGB. The buffers stay
// within kDisplayDecodeBudget: a progressive JPEG keeps coefficients for the
// whole picture, so its header size decides before any decoding. A damaged
// JPEG (any warning of the decoder) gives no picture.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/browse/display_budget.h"
#include "core/fs/regular_file.h"

namespace tabulon {

enum class JpegDecodeOutcome { Decoded, Damaged, OverBudget, Cancelled };

struct JpegDisplayPicture {
  JpegDecodeOutcome outcome = JpegDecodeOutcome::Damaged;
  std::uint32_t storedWidth = 0;  // from the header; set when it could be read
  std::uint32_t storedHeight = 0;
  std::uint32_t width = 0;        // of pixels, at the DCT scale chosen
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB, row after row
};

struct JpegDisplayLimits {
  std::uint64_t budgetBytes = kDisplayDecodeBudget;
  std::uint64_t maxPixels = kDisplayMaxJpegPixels;
  // Each scan of a progressive JPEG passes over all its coefficients again.
  int maxScans = 64;
};

// Asked between rows; true ends the decode with Cancelled.
using DecodeCancelled = std::function<bool()>;

// The size the picture is shown at (for instance the fitted rectangle of a
// tile): the output covers it at the smallest DCT scale that can, else is at
// full scale; 0 x 0 asks for full scale.
struct DisplayTarget {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The smallest scale n/8 (n from 1 to 8) at which both sides cover the target.
int JpegScaleEighths(std::uint32_t storedWidth, std::uint32_t storedHeight,
                     std::uint32_t targetWidth, std::uint32_t targetHeight);

// Decodes from an open file (read from its start) or from bytes in memory.
JpegDisplayPicture DecodeJpegForDisplay(const RegularFile& file, DisplayTarget target,
                                        const DecodeCancelled& cancelled,
                                        const JpegDisplayLimits& limits = {});
JpegDisplayPicture DecodeJpegForDisplay(std::string_view bytes, DisplayTarget target,
                                        const DecodeCancelled& cancelled,
                                        const JpegDisplayLimits& limits = {});

}  // namespace tabulon
