#include "core/browse/display_budget.h"

#include <cmath>

namespace tabulon {

DisplayCheck CheckDisplayBudget(PictureFormat format, std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0) return DisplayCheck::NoSize;
  // Both factors are below 2^32: the product cannot overflow.
  const std::uint64_t pixels = width * height;
  if (format == PictureFormat::Jpeg)
    return pixels <= kDisplayMaxJpegPixels ? DisplayCheck::Allowed : DisplayCheck::OverBudget;
  return pixels <= kDisplayDecodeBudget / kFullDecodeBytesPerPixel ? DisplayCheck::Allowed
                                                                   : DisplayCheck::OverBudget;
}

DisplayHeader CheckDisplayHeader(FileSource& source) {
  DisplayHeader out;
  out.format = SniffFormat(source.head());
  PictureHeader header;
  if (out.format == PictureFormat::Unknown || !ReadGeneralPicture(source, header)) return out;
  // Sizes come from the file as doubles: anything not a whole number in range
  // is no size at all.
  const auto whole = [](double v) -> std::uint32_t {
    if (!(v >= 1 && v <= 4294967295.0) || std::floor(v) != v) return 0;
    return static_cast<std::uint32_t>(v);
  };
  out.width = whole(header.pixelWidth);
  out.height = whole(header.pixelHeight);
  out.check = CheckDisplayBudget(out.format, out.width, out.height);
  return out;
}

}  // namespace tabulon
