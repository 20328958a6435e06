// Cross-check against an independent reader: exiftool's view of the same headers.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/measure/measure_picture.h"
#include "core/text/number_text.h"
#include "support/picture_writer.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

// exiftool's tab output (-T) prints "-" for a tag the file does not have, so a field counts only
// when it is neither "-" nor empty.
bool Has(const std::string& f) { return f != "-" && !f.empty(); }

TEST(ExiftoolCrossCheckTest, SizesAndResolutionsAgree) {
  using namespace test;
  TempDir dir;
  std::vector<std::pair<std::string, std::string>> files = {
      {"jfif_inch.dat", MakeJpeg({.densityUnit = 1, .xDensity = 300, .yDensity = 240, .exif = {}})},
      {"jfif_cm.dat",
       MakeJpeg({.width = 77, .densityUnit = 2, .xDensity = 118, .yDensity = 59, .exif = {}})},
      {"exif_cm.jpg", MakeJpeg({.height = 33, .jfif = false,
                                .exif = MakeExif({.xRes = 118.11, .yRes = 47.25, .unit = 3})})},
      {"exif_be.jpg", MakeJpeg({.jfif = false,
                                .exif = MakeExif({.xRes = 180, .yRes = 360, .unit = 2,
                                                  .ifd1XRes = 72, .ifd1YRes = 72,
                                                  .thumbnailBytes = 800, .bigEndian = true})})},
      {"a.png", MakePng({.width = 123, .height = 45, .phys = true, .xPpm = 11811, .yPpm = 2835})},
      {"a.bmp", MakeBmp({.width = 21, .height = -13, .xPpm = 3780, .yPpm = 7559})},
      {"a.gif", MakeGif(640, 480)},
      {"cm.tif", MakeTiff({.width = 51, .height = 17, .xRes = 118.5, .yRes = 40, .unit = 3,
                           .directoryAfterPixels = true})},
      {"inch.tif", MakeTiff({.xRes = 300, .yRes = 600, .unit = 2, .bigEndian = true})},
      {"a.psd", MakePsd({.width = 90, .height = 60, .xRes = 300, .yRes = 150.5,
                         .otherResourceBytes = 9})},
      {"a.webp", MakeWebp(31, 17, MakeExif({.xRes = 240, .yRes = 120, .unit = 2}))},
  };
  // -n gives plain numbers, not text such as "inches"; -T prints one tab-separated line per file
  // in tag order. The columns are 0 name, 1 type, 2 and 3 width and height, 4 to 6 JFIF unit and
  // densities, 7 to 9 IFD0 unit and resolutions, 10 to 12 PNG unit and pixels per unit, 13 and 14
  // BMP pixels per metre, 15 and 16 Photoshop resolutions: 17 fields in all.
  std::vector<std::string> args = {
      "exiftool", "-n", "-T", "-q", "-FileName", "-FileType", "-ImageWidth", "-ImageHeight",
      "-JFIF:ResolutionUnit", "-JFIF:XResolution", "-JFIF:YResolution",
      "-IFD0:ResolutionUnit", "-IFD0:XResolution", "-IFD0:YResolution",
      "-PNG:PixelUnits", "-PNG:PixelsPerUnitX", "-PNG:PixelsPerUnitY",
      "-File:PixelsPerMeterX", "-File:PixelsPerMeterY",
      "-Photoshop:XResolution", "-Photoshop:YResolution"};
  for (auto& [name, bytes] : files) {
    WriteBytes(dir / name, bytes);
    args.push_back((dir / name).string());
  }
  std::stringstream out(test::RunProcess(args).out);
  std::string line;
  std::size_t checked = 0;
  while (std::getline(out, line)) {
    std::vector<std::string> f = test::SplitTabs(line);
    ASSERT_EQ(f.size(), 17u) << line;
    SCOPED_TRACE(line);
    // 96 dpi stands when none of the sources below is present, as for the GIF.
    double x = 96, y = 96;
    auto num = [&](int i) { return ParseNumber(f[i]); };
    // JFIF counts only with unit 1 (per inch) or 2 (per centimetre); 118 dots per centimetre gives
    // 118 × 2.54 = 299.72 dpi.
    if (Has(f[4]) && (num(4) == 1 || num(4) == 2)) {
      double k = num(4) == 2 ? 2.54 : 1;
      x = num(5) * k, y = num(6) * k;
    } else if (Has(f[8])) {
      double k = num(7) == 3 ? 2.54 : 1;
      x = num(8) * k, y = num(9) * k;
    } else if (Has(f[10]) && num(10) == 1) {
      x = num(11) * 0.0254, y = num(12) * 0.0254;
    } else if (Has(f[13])) {
      x = num(13) * 0.0254, y = num(14) * 0.0254;
    } else if (Has(f[15])) {
      x = num(15), y = num(16);
    }
    PictureInfo info;
    ASSERT_TRUE(MeasurePicture(dir / f[0], info));
    EXPECT_EQ(info.pixelWidth, num(2));
    EXPECT_EQ(info.pixelHeight, num(3));
    // exiftool prints rationals rounded to a few digits.
    EXPECT_NEAR(info.resolution, y, 1e-3);
    EXPECT_NEAR(info.widthCm, info.pixelWidth / x * 2.54, 1e-5);
    ++checked;
  }
  // Without exiftool no line comes back and checked stays 0, so this catches a missing tool as
  // well as a file it skipped.
  EXPECT_EQ(checked, files.size()) << "exiftool missing or failing?";
}

}  // namespace
}  // namespace tabulon
