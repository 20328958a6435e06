/*
 * Builds a 60×40 JPEG carrying a thumbnail in an EXIF APP1 block and expects ExifThumbnailFromJpeg
 * to return exactly those thumbnail bytes, then expects an empty string from each damaged, cut or
 * foreign input.
 */
#include "core/browse/exif_thumbnail.h"

#include <gtest/gtest.h>

#include <string>

#include "support/exif_thumbnail_writer.h"
#include "support/picture_writer.h"

namespace tabulon {
namespace {

TEST(ExifThumbnailFromJpeg, FindsTheThumbnailAndNothingOutsideTheBytes) {
  test::JpegLayout layout;
  layout.width = 60;
  layout.height = 40;
  const std::string main = test::MakeJpeg(layout);
  const std::string thumbnail = test::MakeJpeg(test::JpegLayout{});
  const std::string file = test::WithApp1(main, test::ExifWithThumbnail(thumbnail));
  EXPECT_EQ(ExifThumbnailFromJpeg(file), thumbnail);

  // Cut at 40 bytes, the head ends inside the APP1 block; an offset of 1000 points past it; the
  // zero-length case is an APP1 marker whose length field is 0.
  const struct {
    const char* what;
    std::string head;
  } none[] = {
      {"no EXIF", main},
      {"head cut inside the block", file.substr(0, 40)},
      {"offset past the block", test::WithApp1(main, test::ExifWithThumbnail(thumbnail, 1000))},
      {"not a JPEG", "\x89PNG\r\n\x1a\n" + file.substr(2)},
      {"empty", ""},
      {"zero length marker", std::string("\xFF\xD8\xFF\xE1\x00\x00", 6)},
      {"thumbnail that is no JPEG", test::WithApp1(main, test::ExifWithThumbnail("GIF89a...."))},
  };
  for (const auto& c : none) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ExifThumbnailFromJpeg(c.head), "");
  }
}

}  // namespace
}  // namespace tabulon
