/*
 * Builds HEIF and AVIF files with the test writer and checks what ReadHeifPicture takes from them
 * in memory: pixel size after the EXIF orientation, resolution from EXIF, and colour depth. The
 * same files are written to disk to compare MeasurePicture with heif-info, and to check that a
 * file with no EXIF gets the default 96 dpi. LooksLikeHeif, which looks only at the ftyp box, is
 * held to libheif's own heif_check_filetype over a list of brands. A large trailing box must not
 * be fetched, and cut files must read as Unreadable, not NotThisKind.
 */
#include "core/measure/heif_header_reader.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "core/measure/measure_picture.h"
#include "support/heif_writer.h"
#include "support/picture_writer.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

using test::HeifLayout;

// Expected values after the orientation is applied; colorDepth is the bits per pixel over all
// channels.
struct HeifCase {
  const char* name;
  HeifLayout layout;
  double pixelWidth, pixelHeight;
  double xDpi, yDpi;  // 0: none in the file
  double colorDepth;
};

// gtest prints a parameter through this, so a failure names the case instead of dumping its bytes.
void PrintTo(const HeifCase& c, std::ostream* os) { *os << c.name; }

// The same resolution on both axes; as the cases below expect, unit 2 is per inch and unit 3 per
// centimetre (118 becomes 118 × 2.54 dpi).
std::string Exif(double dpi, int unit) {
  test::ExifLayout exif;
  exif.xRes = exif.yRes = dpi;
  exif.unit = unit;
  return test::MakeExif(exif);
}

// The defaults give an upright 8-bit HEIF picture with no EXIF and no alpha.
HeifLayout Layout(int orientation = 1, std::string exif = {}, bool alpha = false, int bitDepth = 8,
                  bool avif = false) {
  HeifLayout layout;
  layout.orientation = orientation;
  layout.exif = std::move(exif);
  layout.alpha = alpha;
  layout.bitDepth = bitDepth;
  layout.avif = avif;
  return layout;
}

class HeifTest : public testing::TestWithParam<HeifCase> {};

TEST_P(HeifTest, SizeResolutionAndDepth) {
  const HeifCase& c = GetParam();
#ifdef _WIN32
  // These cases are skipped, not failed, where the encoder cannot write them.
  if (c.layout.avif) GTEST_SKIP() << "the Windows build has no AV1 encoder to write the picture with";
  if (c.layout.bitDepth > 8) GTEST_SKIP() << "the Windows build's HEVC encoder writes 8-bit pictures only";
#endif
  // An empty result means no encoder could write the file.
  const std::string bytes = test::MakeHeif(c.layout);
  ASSERT_FALSE(bytes.empty()) << "encoder missing";
  // Read from memory, so only the reader is tested, not file access.
  FileSource source(bytes);
  const HeifPicture picture = ReadHeifPicture(source);
  ASSERT_EQ(picture.status, HeifPicture::Status::Measured) << picture.detail;
  EXPECT_EQ(picture.header.pixelWidth, c.pixelWidth);
  EXPECT_EQ(picture.header.pixelHeight, c.pixelHeight);
  // A file without EXIF must yield 0 dpi here; the 96 dpi default is applied later, as
  // MeasuredWithTheDefaultResolutionWithoutExif shows.
  EXPECT_NEAR(picture.header.xDpi, c.xDpi, 1e-9);
  EXPECT_NEAR(picture.header.yDpi, c.yDpi, 1e-9);
  // Three 8-bit channels give 24, alpha adds one channel for 32, and 10 bits give 30.
  EXPECT_EQ(picture.colorDepth, c.colorDepth);
}

#ifndef _WIN32
// heif-info (libheif's own tool) reports the same size for the primary picture.
TEST_P(HeifTest, AgreesWithHeifInfo) {
  const HeifCase& c = GetParam();
  test::TempDir dir;
  const auto path = dir / (c.layout.avif ? "t.avif" : "t.heic");
  test::WriteBytes(path, test::MakeHeif(c.layout));
  const test::ProcessResult info = test::RunProcess({"heif-info", path.string()});
  ASSERT_EQ(info.status, 0) << info.err;
  const std::size_t at = info.out.find("image: ");
  ASSERT_NE(at, std::string::npos) << info.out;
  int width = 0, height = 0;
  // sscanf starts at the first "image: " line, so its numbers are the size heif-info gives for
  // that first picture.
  ASSERT_EQ(std::sscanf(info.out.c_str() + at, "image: %dx%d", &width, &height), 2) << info.out;
  const MeasureResult measured = MeasurePicture(path);
  ASSERT_TRUE(measured.ok) << measured.error.Message();
  EXPECT_EQ(measured.info.pixelWidth, width);
  EXPECT_EQ(measured.info.pixelHeight, height);
  EXPECT_EQ(measured.info.kind, PictureKind::Raster);
}
#endif

// Orientations 5, 6 and 8 turn the picture a quarter turn, so 64 × 48 is reported as 48 × 64; 2
// and 3 keep it at 64 × 48.
INSTANTIATE_TEST_SUITE_P(
    Files, HeifTest,
    testing::Values(HeifCase{"Plain", Layout(), 64, 48, 0, 0, 24},
                    HeifCase{"ExifInches", Layout(1, Exif(300, 2)), 64, 48, 300, 300, 24},
                    HeifCase{"ExifCentimetres", Layout(1, Exif(118, 3)), 64, 48, 118 * 2.54, 118 * 2.54, 24},
                    HeifCase{"Rotated90", Layout(6), 48, 64, 0, 0, 24},
                    HeifCase{"Rotated270", Layout(8, Exif(200, 2)), 48, 64, 200, 200, 24},
                    HeifCase{"RotatedAndMirrored", Layout(5), 48, 64, 0, 0, 24},
                    HeifCase{"Rotated180", Layout(3), 64, 48, 0, 0, 24},
                    HeifCase{"Mirrored", Layout(2), 64, 48, 0, 0, 24},
                    HeifCase{"Alpha", Layout(1, {}, true), 64, 48, 0, 0, 32},
                    HeifCase{"TenBit", Layout(1, {}, false, 10), 64, 48, 0, 0, 30},
                    HeifCase{"Avif", Layout(6, Exif(300, 2), false, 8, true), 48, 64, 300, 300, 24}),
    [](const testing::TestParamInfo<HeifCase>& param) { return std::string(param.param.name); });

// Orientation 6 makes the picture 48 wide, so the width is 48 / 96 × 2.54 = 1.27 cm.
TEST(HeifTest, MeasuredWithTheDefaultResolutionWithoutExif) {
  test::TempDir dir;
  test::WriteBytes(dir / "a.heic", test::MakeHeif(Layout(6)));
  const MeasureResult result = MeasurePicture(dir / "a.heic");
  ASSERT_TRUE(result.ok) << result.error.Message();
  EXPECT_EQ(result.info.resolution, 96);
  EXPECT_EQ(result.info.widthCm, 48 / 96.0 * 2.54);
  EXPECT_EQ(result.info.heightCm, 64 / 96.0 * 2.54);
}

// The core tells HEIF files by their ftyp box without libheif (which is loaded
// with the module on the first one): it must name every file libheif takes.
TEST(HeifTest, TellsHeifFilesAsLibheifDoes) {
  // HEIF and AVIF brands mixed with other ISO media brands and with case variants; the test does
  // not fix which ones count, it only asks LooksLikeHeif to agree with libheif on each.
  const char* brands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1", "mif2",
                          "avif", "avis", "avio", "vvic", "vvis", "evbi", "jpeg", "j2ki", "isom", "mp42", "qt  ",
                          "crx ", "MiHE", "HEIC", "heif"};
  for (const char* brand : brands) {
    // Each brand is tried once with HEIF brands in the compatible list and once with plain MP4
    // ones, so the answer may depend on that list.
    for (const char* compatible : {"mif1heic", "isommp42"}) {
      // A 24-byte ftyp box: 8 header bytes, 4 for the major brand, 4 zero bytes for the minor
      // version, and 8 for two compatible brands.
      std::string head("\0\0\0\x18" "ftyp", 8);
      head += brand;
      head += std::string(4, '\0');
      head += compatible;
      SCOPED_TRACE(head.substr(8, 4) + " " + compatible);
      const heif_filetype_result libheif =
          heif_check_filetype(reinterpret_cast<const std::uint8_t*>(head.data()), static_cast<int>(head.size()));
      // libheif's "yes, unsupported" also counts as HEIF here.
      EXPECT_EQ(LooksLikeHeif(head), libheif == heif_filetype_yes_supported || libheif == heif_filetype_yes_unsupported);
      // No ftyp box where it belongs, or too short to name a brand.
      std::string moved = head;
      // "fTyp" no longer names an ftyp box.
      moved[5] = 'T';
      EXPECT_FALSE(LooksLikeHeif(moved));
      // 11 bytes end inside the major brand.
      EXPECT_FALSE(LooksLikeHeif(head.substr(0, 11)));
    }
  }
}

TEST(HeifTest, OnlyTheBoxesAreRead) {
  // A big picture's data: a 16 MB box after the picture is skipped, not read.
  std::string bytes = test::MakeHeif(Layout());
  // 16 MiB written as a big-endian 32-bit box size, then the type "free" and size − 8 zero bytes,
  // so the box is exactly that long.
  const std::uint32_t filler = 16u << 20;
  for (int shift : {24, 16, 8, 0}) bytes += static_cast<char>((filler >> shift) & 0xFF);
  bytes += "free";
  bytes.append(filler - 8, '\0');
  FileSource source(bytes);
  const HeifPicture picture = ReadHeifPicture(source);
  ASSERT_EQ(picture.status, HeifPicture::Status::Measured) << picture.detail;
  // The reader may fetch the first block and 64 KiB more, far less than the 16 MiB box.
  EXPECT_LE(source.bytes_fetched(), FileSource::kFirstBlock + 65536);
}

TEST(HeifTest, DamagedFilesAreUnreadable) {
  const std::string bytes = test::MakeHeif(Layout());
  ASSERT_GT(bytes.size(), 64u);
  // 32 bytes cut the boxes short near the start; half the file cuts them later.
  for (std::size_t keep : {std::size_t{32}, bytes.size() / 2}) {
    SCOPED_TRACE(keep);
    FileSource source(std::string_view(bytes).substr(0, keep));
    const HeifPicture picture = ReadHeifPicture(source);
    EXPECT_EQ(picture.status, HeifPicture::Status::Unreadable);
    EXPECT_FALSE(picture.detail.empty());
  }
  // A GIF is not a HEIF file at all, so it must be NotThisKind and not Unreadable, leaving the
  // caller free to try other readers.
  FileSource other(std::string_view("GIF89a......"));
  EXPECT_EQ(ReadHeifPicture(other).status, HeifPicture::Status::NotThisKind);
}

}  // namespace
}  // namespace tabulon
