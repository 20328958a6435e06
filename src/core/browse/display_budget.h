#pragma once
// The one budget every decode for display keeps (thumbnail tiles and the
// preview pane), whatever the format and whatever the header claims: a
// 300-byte file can claim 65000 x 65000 pixels. The size is read from the
// header first and checked here before a pixel is decoded.

#include <cstdint>

#include "core/measure/general_picture_reader.h"

namespace tabulon {

// Bytes one decode may hold: the decoder's own buffers plus the picture it
// produces before the last scaling step. With the final picture and the
// bookkeeping a tile or a preview stays below 256 MiB.
inline constexpr std::uint64_t kDisplayDecodeBudget = 224ull << 20;
// Pixels a JPEG may claim at most: its data is read in full even at 1/8
// scale, so this bounds the time a decode takes.
inline constexpr std::uint64_t kDisplayMaxJpegPixels = 512'000'000;
// Decoders that hold the whole picture before scaling keep 4 bytes a pixel.
inline constexpr std::uint64_t kFullDecodeBytesPerPixel = 4;

enum class DisplayCheck { Allowed, NoSize, OverBudget };

// Whether a picture of this format and header size may be decoded for display.
// JPEG is decoded at a DCT scale and checked again, with its coefficient
// buffers, by the JPEG decoder; every other format holds every pixel.
DisplayCheck CheckDisplayBudget(PictureFormat format, std::uint64_t width, std::uint64_t height);

struct DisplayHeader {
  PictureFormat format = PictureFormat::Unknown;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  DisplayCheck check = DisplayCheck::NoSize;
};

// Reads the header of an open source and checks its size against the budget.
DisplayHeader CheckDisplayHeader(FileSource& source);

}  // namespace tabulon
