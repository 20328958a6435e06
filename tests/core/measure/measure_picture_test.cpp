/*
 * Writes pictures of each kind into a temporary folder, measures them with MeasurePicture or
 * MeasurePictureAt, and compares size in centimetres, area, pixels, resolution and depth with
 * values worked out by hand. GeneralRows supplies one table of files and expected results to three
 * tests: the rules of the general reader, results that must not depend on how much is read first,
 * and the same results from four threads at once. Other tests fix which names send a file to the
 * JPEG reader, when JFIF densities win, which kinds of path are refused and with what reason, and
 * that damaged files leave stderr empty.
 */
#include "core/measure/measure_picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/number_text.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

using test::TempDir;
using test::WriteBytes;

// A big picture's header without encoding a big picture.
std::string BigJpeg(int width, int height, int unit, int density) {
  // Only 16 × 16 pixels are encoded; claimedWidth and claimedHeight go into the header, and those
  // claimed sizes are what the tests expect back.
  test::JpegLayout layout;
  layout.width = 16;
  layout.height = 16;
  layout.densityUnit = unit;
  layout.xDensity = layout.yDensity = density;
  layout.claimedWidth = width;
  layout.claimedHeight = height;
  return test::MakeJpeg(layout);
}

// Each value is compared exactly, so the order of the arithmetic in the expected values must match
// the one the code uses.
TEST(MeasurePictureTest, WorkedValues) {
  TempDir dir;
  PictureInfo info;

  WriteBytes(dir / "inch.jpg", BigJpeg(3000, 4500, 1, 300));
  ASSERT_TRUE(MeasurePicture(dir / "inch.jpg", info));
  // 3000 / 300 × 2.54 = 25.4 cm and 4500 / 300 × 2.54 = 38.1 cm, so the area is 25.4 × 38.1 ×
  // 0.0001 = 0.096774 m².
  EXPECT_EQ(info.widthCm, 3000.0 / 300.0 * 2.54);
  EXPECT_EQ(info.heightCm, 4500.0 / 300.0 * 2.54);
  EXPECT_EQ(FormatFixed(info.widthCm, 2), "25.40");
  EXPECT_EQ(FormatFixed(info.heightCm, 2), "38.10");
  EXPECT_EQ(FormatFixed(info.areaM2, 6), "0.096774");
  EXPECT_EQ(info.areaM2, info.widthCm * info.heightCm * 0.0001);
  EXPECT_EQ(info.resolution, 300);
  EXPECT_EQ(info.pixelWidth, 3000);
  EXPECT_EQ(info.pixelHeight, 4500);
  EXPECT_EQ(info.colorDepth, 24);

  // Dots per centimetre are taken as they are, and shown as stored.
  WriteBytes(dir / "cm.jpg", BigJpeg(3000, 4500, 2, 118));
  ASSERT_TRUE(MeasurePicture(dir / "cm.jpg", info));
  // Under a JPEG name with JFIF unit 2 the width is pixels divided by the density with no 2.54
  // step: 3000 / 118 = 25.42 cm. The resolution stays the stored 118, while the general reader
  // turns the same file into 118 × 2.54 dpi (see jfif_unit2.dat).
  EXPECT_EQ(info.widthCm, 3000.0 / 118.0);
  EXPECT_EQ(FormatFixed(info.widthCm, 2), "25.42");
  EXPECT_EQ(FormatFixed(info.heightCm, 2), "38.14");
  EXPECT_EQ(info.resolution, 118);

  // Only EXIF, no JFIF: libjpeg's densities are 1, the general reader decides.
  test::ExifLayout exif;
  exif.xRes = exif.yRes = 200;
  exif.unit = 2;
  test::JpegLayout layout;
  layout.jfif = false;
  layout.exif = test::MakeExif(exif);
  WriteBytes(dir / "exif.jpg", test::MakeJpeg(layout));
  ASSERT_TRUE(MeasurePicture(dir / "exif.jpg", info));
  EXPECT_EQ(info.resolution, 200);
  EXPECT_EQ(info.widthCm, 64.0 / 200.0 * 2.54);

  // Pixels are divided first, then multiplied by 2.54.
  WriteBytes(dir / "plain.png", test::MakePng({.width = 1000, .height = 500}));
  ASSERT_TRUE(MeasurePicture(dir / "plain.png", info));
  EXPECT_EQ(info.widthCm, 1000.0 / 96.0 * 2.54);
  EXPECT_EQ(info.heightCm, 500.0 / 96.0 * 2.54);
  EXPECT_EQ(FormatFixed(info.widthCm, 2), "26.46");
  EXPECT_EQ(FormatFixed(info.heightCm, 2), "13.23");
  EXPECT_EQ(info.resolution, 96);
}

// Case is ignored and only the last part of the path counts. Extensions that start with jpg, jpe
// or jfif count, even when longer ("jpeg2", "jpgx"), but "xjpgz" and "jp" do not; a bare ".jpg"
// name counts.
TEST(MeasurePictureTest, ExtensionChoosesTheJpegReader) {
  struct Case {
    const char* path;
    bool jpeg;
  } cases[] = {
      {"a.JPG", true},          {"a.jpg", true},      {"a.Jpe", true},
      {"a.jfif", true},         {"a.jpeg2", true},    {"a.JPEG", true},
      {"a.b.jpgx", true},    {"a.xjpgz", false},   {"a.tif", false},     {"a.tiff", false},
      {"a.gif", false},         {"a.png", false},     {"a.bmp", false},
      {"noext", false},         {"d.jpg/file", false}, {"d.jpg/file.png", false},
      {".jpg", true},           {"a.jp", false},      {"a.jpg.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(HasJpegExtension(c.path), c.jpeg);
  }
}

TEST(MeasurePictureTest, JfifOnlyTakesPrecedenceWithBothDensitiesAboveOne) {
  // Under a JPEG name the JFIF rule applies; these fall through to the general
  // reader, whose answer differs, so the path taken is visible.
  TempDir dir;
  PictureInfo info;
  // resolution is the value expected in PictureInfo::resolution, which follows the vertical
  // density.
  struct Case {
    const char* name;
    int unit, x, y;
    double resolution;
  } cases[] = {
      {"unit0_72.jpg", 0, 72, 72, 72},      // aspect ratio read as dots per inch
      {"unit5_50.jpg", 5, 50, 50, 50},      // any other unit: per centimetre
      {"one_by_one.jpg", 1, 1, 1, 1},       // JFIF unit 1, 1 × 1 dpi through the general reader
      {"one_axis.jpg", 0, 300, 1, 96},      // unit 0 is not a resolution there
      {"one_axis_inch.jpg", 1, 300, 1, 1},  // general reader: unit 1, both above 0
  };
  // Unit 0 with equal densities (72) and unit 5 (50) are taken by the JFIF rule. Cases with a
  // density of 1 on one axis (300 × 1) fall to the general reader, which ignores unit 0 (giving
  // 96) and takes unit 1 as 1 dpi on the vertical axis.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::JpegLayout layout;
    layout.densityUnit = c.unit;
    layout.xDensity = c.x;
    layout.yDensity = c.y;
    WriteBytes(dir / c.name, test::MakeJpeg(layout));
    ASSERT_TRUE(MeasurePicture(dir / c.name, info));
    EXPECT_EQ(info.resolution, c.resolution);
  }
}

// ok false means the file must fail to measure, and the numbers are then unused. xDpi sets the
// expected width in centimetres; yDpi sets the resolution and the height.
struct Row {
  std::string name;
  std::string bytes;
  bool ok;
  double width = 0, height = 0, xDpi = 0, yDpi = 0;
};

// Rows are rebuilt on each call; the files are written by each test that uses them.
std::vector<Row> GeneralRows() {
  using namespace test;
  std::vector<Row> rows;
  auto jfif = [](int unit, int x, int y, const std::string& exif = {}) {
    JpegLayout s;
    s.densityUnit = unit;
    s.xDensity = x;
    s.yDensity = y;
    s.exif = exif;
    return MakeJpeg(s);
  };
  auto exifOnly = [](const ExifLayout& e) {
    JpegLayout s;
    s.jfif = false;
    s.exif = MakeExif(e);
    return MakeJpeg(s);
  };
  // Unit 2 is per inch and 3 per centimetre; noUnit has none, and the row below expects its 200 to
  // be taken as dpi.
  ExifLayout inch{.xRes = 240, .yRes = 180, .unit = 2};
  ExifLayout cm{.xRes = 118.11, .yRes = 118.11, .unit = 3};
  ExifLayout noUnit{.xRes = 200, .yRes = 200};
  ExifLayout ifd1Only{.ifd1XRes = 72, .ifd1YRes = 72, .ifd1Unit = 2, .thumbnailBytes = 500};
  ExifLayout bigEndian{.xRes = 350, .yRes = 350, .unit = 2, .bigEndian = true};
  ExifLayout withThumb{.xRes = 300, .yRes = 300, .unit = 2, .ifd1XRes = 72, .ifd1YRes = 72,
                     .thumbnailBytes = 3000};
  // JPEG content under a non-JPEG name goes to the general reader at once.
  rows.push_back({"jfif_unit0.dat", jfif(0, 72, 72), true, 64, 48, 96, 96});
  rows.push_back({"jfif_unit1.dat", jfif(1, 300, 200), true, 64, 48, 300, 200});
  rows.push_back({"jfif_unit2.dat", jfif(2, 118, 118), true, 64, 48, 118 * 2.54, 118 * 2.54});
  rows.push_back({"jfif_density1.jpg", jfif(1, 1, 1), true, 64, 48, 1, 1});
  // A zero density means no resolution: 96 on its own, or EXIF's 240 × 180 when EXIF is there, as
  // it is also for the unit 0 row below.
  rows.push_back({"jfif_density0.jpg", jfif(1, 0, 0), true, 64, 48, 96, 96});
  rows.push_back({"jfif_density0_exif.jpg", jfif(1, 0, 0, MakeExif(inch)), true, 64, 48, 240, 180});
  rows.push_back({"jfif_unit0_exif.jpg", jfif(0, 1, 1, MakeExif(inch)), true, 64, 48, 240, 180});
  rows.push_back({"exif_inch.jpg", exifOnly(inch), true, 64, 48, 240, 180});
  rows.push_back({"exif_cm.jpg", exifOnly(cm), true, 64, 48, 118.11 * 2.54, 118.11 * 2.54});
  rows.push_back({"exif_no_unit.jpg", exifOnly(noUnit), true, 64, 48, 200, 200});
  // A resolution found only in IFD1, the thumbnail's directory, is not taken: 96.
  rows.push_back({"exif_ifd1_only.jpg", exifOnly(ifd1Only), true, 64, 48, 96, 96});
  rows.push_back({"exif_big_endian.jpg", exifOnly(bigEndian), true, 64, 48, 350, 350});
  rows.push_back({"exif_thumb.jpg", exifOnly(withThumb), true, 64, 48, 300, 300});
  // IFD0's values lie beyond the part of the block read first.
  ExifLayout far{.xRes = 300, .yRes = 150, .unit = 3, .thumbnailBytes = 9000, .makeBytes = 9000};
  rows.push_back({"exif_values_far.jpg", exifOnly(far), true, 64, 48, 300 * 2.54, 150 * 2.54});
  ExifLayout farUnit = far;
  farUnit.makeBytes = 6;
  farUnit.makerNoteBytes = 300;
  rows.push_back({"exif_camera.jpg", exifOnly(farUnit), true, 64, 48, 300 * 2.54, 150 * 2.54});
  // An EXIF block with no fields gives 96.
  rows.push_back({"exif_empty.jpg", exifOnly({}), true, 64, 48, 96, 96});
  // Pixels per metre: 11811 × 0.0254 = 299.9994 dpi.
  rows.push_back({"phys.png", MakePng({.phys = true, .xPpm = 11811, .yPpm = 11811}), true, 40,
                  30, 11811 * 0.0254, 11811 * 0.0254});
  rows.push_back({"phys_uneven.png", MakePng({.phys = true, .xPpm = 3937, .yPpm = 7874}), true,
                  40, 30, 3937 * 0.0254, 7874 * 0.0254});
  rows.push_back({"no_phys.png", MakePng({}), true, 40, 30, 96, 96});
  // Unit 0 (unknown) gives 96. A zero on one axis makes both axes 96 here and for the BMP below,
  // unlike zero.tif, where only the bad axis falls back.
  rows.push_back({"phys_unit0.png", MakePng({.phys = true, .xPpm = 2, .yPpm = 2, .unit = 0}),
                  true, 40, 30, 96, 96});
  rows.push_back({"phys_zero.png", MakePng({.phys = true, .xPpm = 0, .yPpm = 11811}), true, 40,
                  30, 96, 96});
  rows.push_back({"big_text.png", MakePng({.phys = true, .xPpm = 5906, .yPpm = 5906,
                                           .textBytes = 200000}),
                  true, 40, 30, 5906 * 0.0254, 5906 * 0.0254});
  // An image editor's XMP history: more text than the read budget, skipped unread.
  rows.push_back({"xmp_history.png", MakePng({.phys = true, .xPpm = 5906, .yPpm = 5906,
                                              .textBytes = 5u << 20}),
                  true, 40, 30, 5906 * 0.0254, 5906 * 0.0254});
  rows.push_back({"bmp_0_0.bmp", MakeBmp({}), true, 40, 30, 96, 96});
  rows.push_back({"bmp_0_11811.bmp", MakeBmp({.xPpm = 0, .yPpm = 11811}), true, 40, 30, 96, 96});
  rows.push_back({"bmp_11811.bmp", MakeBmp({.xPpm = 11811, .yPpm = 11811}), true, 40, 30,
                  11811 * 0.0254, 11811 * 0.0254});
  // A negative height marks rows stored top-down; the height is still reported as 30.
  rows.push_back({"bmp_top_down.bmp", MakeBmp({.height = -30, .xPpm = 2835, .yPpm = 2835}), true,
                  40, 30, 2835 * 0.0254, 2835 * 0.0254});
  rows.push_back({"bmp_v5.bmp", MakeBmp({.infoSize = 124, .xPpm = 3780, .yPpm = 3780}), true, 40,
                  30, 3780 * 0.0254, 3780 * 0.0254});
  // A 12-byte info header has no resolution fields, so 96.
  rows.push_back({"bmp_core.bmp", MakeBmp({.width = 7, .height = 5, .infoSize = 12}), true, 7, 5,
                  96, 96});
  // GIF carries no resolution: 96.
  rows.push_back({"screen.gif", MakeGif(300, 200), true, 300, 200, 96, 96});
  rows.push_back({"inch.tif", MakeTiff({.xRes = 300, .yRes = 150, .unit = 2}), true, 40, 30, 300,
                  150});
  rows.push_back({"cm.tif", MakeTiff({.xRes = 118.5, .yRes = 118.5, .unit = 3}), true, 40, 30,
                  118.5 * 2.54, 118.5 * 2.54});
  // TIFF unit 1 (no absolute unit) and a missing unit both take the value as dpi; with no
  // resolution at all, 96.
  rows.push_back({"none.tif", MakeTiff({.xRes = 200, .yRes = 200, .unit = 1}), true, 40, 30, 200,
                  200});
  rows.push_back({"no_unit.tif", MakeTiff({.xRes = 240, .yRes = 240}), true, 40, 30, 240, 240});
  rows.push_back({"missing.tif", MakeTiff({}), true, 40, 30, 96, 96});
  // 0.00001 dpi is not taken, so x falls back to 96 while y keeps 300.
  rows.push_back({"zero.tif", MakeTiff({.xRes = 0.00001, .yRes = 300, .unit = 2}), true, 40, 30,
                  96, 300});
  rows.push_back({"bilevel_be.tiff", MakeTiff({.width = 33, .height = 9, .xRes = 600,
                                               .yRes = 600, .unit = 2, .bitsPerSample = 1,
                                               .bigEndian = true}),
                  true, 33, 9, 600, 600});
  rows.push_back({"dir_at_end.tif", MakeTiff({.width = 400, .height = 300, .xRes = 72,
                                              .yRes = 72, .unit = 2,
                                              .directoryAfterPixels = true}),
                  true, 400, 300, 72, 72});
  rows.push_back({"sixteen_bits.tif", MakeTiff({.xRes = 300, .yRes = 300, .unit = 2, .bitsPerSample = 16}),
                  true, 40, 30, 300, 300});
  rows.push_back({"cmyk_alpha.tif", MakeTiff({.xRes = 300, .yRes = 300, .unit = 2, .samplesPerPixel = 5}),
                  true, 40, 30, 300, 300});
  // Damaged directories other readers refuse: not measured.
  rows.push_back({"bits_32189_long8_height.tif",
                  MakeTiff({.width = 1, .height = 201337417, .bitsPerSample = 32189, .samplesPerPixel = 1,
                            .pixelBytes = 500, .stripByteCounts = false, .long8Height = true}),
                  false});
  rows.push_back({"bits_41_next_past_end.tif",
                  MakeTiff({.width = 1328, .height = 12336, .bitsPerSample = 41, .samplesPerPixel = 5,
                            .pixelBytes = 900, .nextDirectory = 0x7FFFFFF0}),
                  false});
  rows.push_back({"samples_200.tif", MakeTiff({.samplesPerPixel = 200, .pixelBytes = 900}), false});
  const std::string whole = MakeTiff({.xRes = 300, .yRes = 300, .unit = 2});
  rows.push_back({"strip_past_end.tif", whole.substr(0, whole.size() - 100), false});
  rows.push_back({"plain.webp", MakeWebp(20, 10), true, 20, 10, 96, 96});
  rows.push_back({"exif.webp", MakeWebp(20, 10, MakeExif(inch)), true, 20, 10, 240, 180});
  rows.push_back({"res.psd", MakePsd({.xRes = 300, .yRes = 72.5, .otherResourceBytes = 33}), true,
                  40, 30, 300, 72.5});
  rows.push_back({"no_res.psd", MakePsd({}), true, 40, 30, 96, 96});
  // The content decides: a PNG under a .jpg name is read as a PNG.
  rows.push_back({"png_named.jpg", MakePng({.phys = true, .xPpm = 11811, .yPpm = 11811}), true,
                  40, 30, 11811 * 0.0254, 11811 * 0.0254});
  rows.push_back({"text.png", "just some text, not a picture\n", false});
  rows.push_back({"text.jpg", "just some text, not a picture\n", false});
  rows.push_back({"empty.jpg", "", false});
  rows.push_back({"empty.png", "", false});
  std::string jpeg = jfif(1, 300, 300);
  rows.push_back({"cut_in_header.jpg", jpeg.substr(0, 100), false});
  // The header is whole and only the scan is cut, so the picture still measures.
  rows.push_back({"cut_in_scan.jpg", jpeg.substr(0, jpeg.size() - 40), true, 64, 48, 300, 300});
  rows.push_back({"cut.png", MakePng({}).substr(0, 20), false});
  rows.push_back({"cut.tif", MakeTiff({.xRes = 300, .yRes = 300}).substr(0, 60), false});
  rows.push_back({"cut.gif", MakeGif(10, 10).substr(0, 8), false});
  rows.push_back({"cut.bmp", MakeBmp({}).substr(0, 30), false});
  rows.push_back({"cut.psd", MakePsd({}).substr(0, 20), false});
  rows.push_back({"cut.webp", MakeWebp(20, 10).substr(0, 20), false});
  // A zero width fails rather than dividing by zero later.
  rows.push_back({"zero_size.gif", MakeGif(0, 10), false});
#ifdef _WIN32
  // A file name outside ASCII, given as the platform's own bytes, must open and measure like any
  // other.
  rows.push_back({"\xE6\xB5\x8B\xE8\xAF\x95.jpg", jfif(1, 300, 300), true, 64, 48, 300, 300});
#else
  rows.push_back({"\xB2\xE2\xCA\xD4.jpg", jfif(1, 300, 300), true, 64, 48, 300, 300});  // GBK
#endif
  return rows;
}

// Every row that measures is expected at 24 bits.
void ExpectMeasured(const PictureInfo& info, const Row& row) {
  EXPECT_EQ(info.pixelWidth, row.width);
  EXPECT_EQ(info.pixelHeight, row.height);
  EXPECT_DOUBLE_EQ(info.resolution, row.yDpi);
  EXPECT_DOUBLE_EQ(info.widthCm, row.width / row.xDpi * 2.54);
  EXPECT_DOUBLE_EQ(info.heightCm, row.height / row.yDpi * 2.54);
  EXPECT_EQ(info.colorDepth, 24);
}

// All files are written before the first one is measured.
TEST(MeasurePictureTest, GeneralReaderRules) {
  TempDir dir;
  std::vector<Row> rows = GeneralRows();
  for (const Row& row : rows) WriteBytes(dir / row.name, row.bytes);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PictureInfo info;
    ASSERT_EQ(MeasurePicture(dir / row.name, info), row.ok);
    if (row.ok) ExpectMeasured(info, row);
  }
}

TEST(MeasurePictureTest, OnlyRegularFilesAreOpened) {
  TempDir dir;
  std::string jpeg = BigJpeg(3000, 2000, 1, 300);
  WriteBytes(dir / "real.jpg", jpeg);
  PictureInfo info;
  std::filesystem::create_directory(dir / "folder.jpg");
  EXPECT_FALSE(MeasurePicture(dir / "folder.jpg", info));
  EXPECT_FALSE(MeasurePicture(dir / "missing.jpg", info));
  // A path through a regular file fails with ENOTDIR instead of being opened.
  EXPECT_FALSE(MeasurePicture(dir / "real.jpg" / "below.jpg", info));  // ENOTDIR
#ifdef _WIN32
  EXPECT_FALSE(MeasurePicture("NUL", info));  // a device, not a disk file
  ASSERT_TRUE(MeasurePicture(dir / "real.jpg", info));
  EXPECT_EQ(info.pixelWidth, 3000);
#else
  // A FIFO without a writer would block a plain open() for ever.
  ASSERT_EQ(::mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
  EXPECT_FALSE(MeasurePicture(dir / "pipe.jpg", info));
  EXPECT_FALSE(MeasurePicture("/dev/null", info));
  // A link to a regular file is followed and measured; a link to the FIFO is refused like the
  // FIFO.
  std::filesystem::create_symlink(dir / "real.jpg", dir / "link.jpg");
  ASSERT_TRUE(MeasurePicture(dir / "link.jpg", info));
  EXPECT_EQ(info.pixelWidth, 3000);
  std::filesystem::create_symlink(dir / "pipe.jpg", dir / "pipe_link.png");
  EXPECT_FALSE(MeasurePicture(dir / "pipe_link.png", info));
#endif
}

#ifndef _WIN32
// The first read's size (small from a local cache, large on a network folder)
// changes only how a file is read: headers that end inside the small block, and
// those that reach past it (EXIF with its thumbnail, colour profiles, a TIFF
// directory after the pixels, big Photoshop resources), measure the same.
TEST(MeasurePictureTest, FirstReadSizeNeverChangesTheResult) {
  using namespace test;
  // Each file is measured with the large, the small and the spread first read, and every field
  // must match exactly. The five rows added below carry no expected numbers and are only compared
  // between the three reads.
  TempDir dir;
  std::vector<Row> rows = GeneralRows();
  JpegLayout camera;
  camera.jfif = false;
  camera.exif = MakeExif({.xRes = 350, .yRes = 350, .unit = 2, .thumbnailBytes = 30000,
                          .makerNoteBytes = 12000});
  JpegLayout profile;
  profile.components = 4;
  profile.iccBytes = 700000;
  profile.app13Bytes = 200000;
  profile.jfif = false;
  profile.exif = MakeExif({.xRes = 300, .yRes = 300, .unit = 2});
  rows.push_back({"camera.jpg", MakeJpeg(camera), true});
  rows.push_back({"profile.jpg", MakeJpeg(profile), true});
  rows.push_back({"end.tif", MakeTiff({.width = 900, .height = 700, .xRes = 200, .yRes = 200, .unit = 2,
                                       .directoryAfterPixels = true}), true});
  rows.push_back({"resources.psd", MakePsd({.xRes = 240, .yRes = 240, .otherResourceBytes = 50000}), true});
  rows.push_back({"long_text.png", MakePng({.phys = true, .xPpm = 5000, .yPpm = 5000, .textBytes = 40000}), true});
  for (const Row& row : rows) WriteBytes(dir / row.name, row.bytes);
  // MeasurePictureAt opens names relative to this folder descriptor.
  const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const MeasureResult large = MeasurePictureAt(folder, row.name, kMeasureFirstRead);
    ASSERT_EQ(large.ok, row.ok);
    for (std::size_t firstRead : {kMeasureSmallFirstRead, kMeasureSpreadFirstRead}) {
      SCOPED_TRACE(firstRead);
      const MeasureResult small = MeasurePictureAt(folder, row.name, firstRead);
      ASSERT_EQ(small.ok, row.ok);
      // A failing row only has to fail the same way at every first-read size.
      if (!row.ok) continue;
      EXPECT_GT(small.info.pixelWidth, 0);
      // Pointers to members let one loop compare every numeric field.
      for (auto field : {&PictureInfo::widthCm, &PictureInfo::heightCm, &PictureInfo::areaM2,
                         &PictureInfo::pixelWidth, &PictureInfo::pixelHeight,
                         &PictureInfo::resolution}) {
        EXPECT_EQ(small.info.*field, large.info.*field);
      }
    }
  }
  ::close(folder);
  // The cases reach past the small first read.
  EXPECT_GT(rows[rows.size() - 5].bytes.size(), 4 * kMeasureSmallFirstRead);
}
#endif

// A failure says why, so that callers need not look at the file again.
TEST(MeasurePictureTest, FailuresCarryTheirReason) {
  // Each failure carries a code, the system error (errno for files that cannot be opened, 0
  // otherwise) and a message, so callers need not look at the file again.
  TempDir dir;
  WriteBytes(dir / "real.jpg", BigJpeg(3000, 2000, 1, 300));
  WriteBytes(dir / "notes.txt", "not a picture");
  WriteBytes(dir / "empty.png", "");
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
#endif
  std::filesystem::create_directory(dir / "folder.jpg");
  struct Case {
    std::filesystem::path path;
    MeasureFailure code;
    int systemError;
    std::string message;
  };
  const Case cases[] = {
      {dir / "missing.jpg", MeasureFailure::CannotOpen, ENOENT, "No such file or directory"},
      {dir / "real.jpg" / "below.jpg", MeasureFailure::CannotOpen, ENOTDIR, "Not a directory"},
      {dir / "folder.jpg", MeasureFailure::NotRegularFile, 0, "not a regular file"},
#ifdef _WIN32
      {"NUL", MeasureFailure::NotRegularFile, 0, "not a regular file"},
#else
      {dir / "pipe.jpg", MeasureFailure::NotRegularFile, 0, "not a regular file"},
      {"/dev/null", MeasureFailure::NotRegularFile, 0, "not a regular file"},
#endif
      {dir / "notes.txt", MeasureFailure::NotAPicture, 0, "not a picture that can be measured"},
      {dir / "empty.png", MeasureFailure::NotAPicture, 0, "not a picture that can be measured"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const MeasureResult r = MeasurePicture(c.path);
    // A MeasureResult is false when measuring failed.
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error.code, c.code);
    EXPECT_EQ(r.error.systemError, c.systemError);
    EXPECT_EQ(r.error.Message(), c.message);
  }
  const MeasureResult ok = MeasurePicture(dir / "real.jpg");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok.info.pixelWidth, 3000);
}

TEST(MeasurePictureTest, LibrariesStaySilentOnDamagedFiles) {
  TempDir dir;
  std::string jpeg = test::MakeJpeg({});
  std::string tiff = test::MakeTiff({.xRes = 300, .yRes = 300, .unit = 2});
  std::string png = test::MakePng({.phys = true, .xPpm = 1, .yPpm = 1});
  std::vector<std::pair<std::string, std::string>> files = {
      {"a.jpg", jpeg.substr(0, 300)},
      {"b.jpg", jpeg.substr(0, 2) + std::string(50, '\xFF') + jpeg.substr(2)},
      {"c.tif", tiff.substr(0, 150)},
      {"d.tif", tiff.substr(0, 8) + std::string(20, '\x7F')},
      {"e.png", png.substr(0, 40) + "garbage"},
      {"f.jpg", tiff},
  };
  // Corrupt a CRC as well: libpng complains about those.
  std::string badCrc = png;
  // Byte 30 lies in the IHDR chunk's CRC: the 8-byte signature, 8 bytes of chunk length and type,
  // and 13 bytes of data come before it.
  badCrc[30] ^= 0x55;
  files.push_back({"g.png", badCrc});
  for (auto& [name, bytes] : files) WriteBytes(dir / name, bytes);

  std::filesystem::path log = dir / "stderr.txt";
  // Flushing first keeps earlier buffered output out of the log; fd 2 is saved, pointed at the
  // file for the measurements, then put back.
  fflush(stderr);
  int saved = ::dup(2);
  FILE* sink = std::fopen(log.string().c_str(), "w");
  ASSERT_NE(sink, nullptr);
  ::dup2(::fileno(sink), 2);
  for (auto& [name, bytes] : files) {
    PictureInfo info;
    MeasurePicture(dir / name, info);
  }
  fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fclose(sink);
  // Any warning a library printed to stderr would show up here.
  EXPECT_EQ(test::ReadBytes(log), "");
}

// Four threads measure every row 20 times each; each thread counts into its own slot, so no
// counter is shared between them.
TEST(MeasurePictureTest, ThreadsGetTheSameResults) {
  TempDir dir;
  std::vector<Row> rows = GeneralRows();
  for (const Row& row : rows) WriteBytes(dir / row.name, row.bytes);
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (const Row& row : rows) {
          PictureInfo info;
          bool ok = MeasurePicture(dir / row.name, info);
          // Only the outcome and the pixel width are checked against the table here.
          if (ok != row.ok || (ok && info.pixelWidth != row.width)) ++mismatches[t];
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tabulon
