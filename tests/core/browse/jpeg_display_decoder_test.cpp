/*
 * Covers display decoding of JPEGs. CheckDisplayBudget judges a picture by its header size per
 * format, and CheckDisplayHeader reads format and size from a FileSource without decoding.
 * JpegScaleEighths picks the DCT scale. DecodeJpegForDisplay decodes at that scale, counting
 * output and progressive coefficients against a byte budget, a scan limit and a cancel callback.
 * Helpers generate the pictures, including ones whose header claims a size far beyond their data,
 * and SolidCmyk writes CMYK ones with libjpeg.
 */
#include "core/browse/jpeg_display_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "core/browse/display_budget.h"
#include "support/exif_thumbnail_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

// Cancel callback for each decode that must run to its end.
constexpr auto kNeverCancelled = [] { return false; };

TEST(CheckDisplayBudget, RefusesBombsByTheirHeaderAndKeepsPrintFiles) {
  const struct {
    const char* what;
    PictureFormat format;
    std::uint64_t width, height;
    DisplayCheck check;
  } cases[] = {
      {"PNG bomb 70000²", PictureFormat::Png, 70000, 70000, DisplayCheck::OverBudget},
      {"PNG 22000²", PictureFormat::Png, 22000, 22000, DisplayCheck::OverBudget},
      {"PNG 200 Mpx", PictureFormat::Png, 16330, 12247, DisplayCheck::OverBudget},
      {"TIFF 50 Mpx print", PictureFormat::Tiff, 8660, 5774, DisplayCheck::Allowed},
      {"BMP 58.7 Mpx, within the budget", PictureFormat::Bmp, 7662, 7662, DisplayCheck::Allowed},
      {"BMP just past the budget", PictureFormat::Bmp, 7663, 7663, DisplayCheck::OverBudget},
      {"JPEG 200 Mpx print", PictureFormat::Jpeg, 16330, 12247, DisplayCheck::Allowed},
      {"JPEG 22000²", PictureFormat::Jpeg, 22000, 22000, DisplayCheck::Allowed},
      {"JPEG 33000²", PictureFormat::Jpeg, 33000, 33000, DisplayCheck::OverBudget},
      {"JPEG at the format's limit", PictureFormat::Jpeg, 65535, 65535, DisplayCheck::OverBudget},
      {"largest sizes a header holds", PictureFormat::Tiff, 4294967295u, 4294967295u,
       DisplayCheck::OverBudget},
      {"no width", PictureFormat::Png, 0, 10, DisplayCheck::NoSize},
      {"no height", PictureFormat::Jpeg, 10, 0, DisplayCheck::NoSize},
  };
  // BMP at 7662² passes and 7663² does not, so its pixel budget lies between those squares. A JPEG
  // of 22000² passes where a PNG of that size is refused, so the limit depends on the format. A
  // zero width or height gives NoSize.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckDisplayBudget(c.format, c.width, c.height), c.check);
  }
}

TEST(CheckDisplayHeader, ReadsTheSizeFromTheHeaderOnly) {
  test::JpegLayout bombLayout;
  bombLayout.progressive = true;
  // The header claims 65000×65000 while the rest is a small picture, so the size can only be
  // judged from the header.
  bombLayout.claimedWidth = bombLayout.claimedHeight = 65000;
  test::PngLayout pngBomb;
  pngBomb.width = pngBomb.height = 22000;
  pngBomb.idatBytes = 4096;
  const struct {
    const char* what;
    std::string bytes;
    PictureFormat format;
    std::uint32_t width, height;
    DisplayCheck check;
  } cases[] = {
      {"JPEG", test::MakeJpeg({}), PictureFormat::Jpeg, 64, 48, DisplayCheck::Allowed},
      {"progressive JPEG bomb", test::MakeJpeg(bombLayout), PictureFormat::Jpeg, 65000, 65000,
       DisplayCheck::OverBudget},
      {"PNG", test::MakePng({}), PictureFormat::Png, 40, 30, DisplayCheck::Allowed},
      {"PNG bomb", test::MakePng(pngBomb), PictureFormat::Png, 22000, 22000, DisplayCheck::OverBudget},
      {"GIF", test::MakeGif(300, 200), PictureFormat::Gif, 300, 200, DisplayCheck::Allowed},
      {"text", "not a picture at all", PictureFormat::Unknown, 0, 0, DisplayCheck::NoSize},
      {"JPEG cut in its header", test::MakeJpeg({}).substr(0, 30), PictureFormat::Jpeg, 0, 0,
       DisplayCheck::NoSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileSource source(c.bytes);
    const DisplayHeader header = CheckDisplayHeader(source);
    EXPECT_EQ(header.format, c.format);
    EXPECT_EQ(header.check, c.check);
    // When no size is found, the reported width and height are left unchecked.
    if (c.check != DisplayCheck::NoSize) {
      EXPECT_EQ(header.width, c.width);
      EXPECT_EQ(header.height, c.height);
    }
  }
}

// By these cases a scaled edge is the source edge times n/8, rounded up, and n is the smallest
// from 1 to 8 whose scaled width and height both reach the target. For example, 801 at 3/8 gives
// 301, one short of 302, so 4 is chosen; n never exceeds 8, and a 0×0 target means full scale.
TEST(JpegScaleEighths, SmallestScaleThatStillCoversTheTarget) {
  const struct {
    std::uint32_t sw, sh, tw, th;
    int eighths;
  } cases[] = {
      {6000, 4000, 100, 66, 1},   // 750 x 500 covers a tile
      {640, 480, 100, 75, 2},     // 80 x 60 is too small, 160 x 120 covers
      {640, 480, 640, 480, 8},
      {800, 600, 300, 225, 3},
      {801, 601, 302, 226, 4},    // 3/8 gives 301 (rounded up): one short
      {100, 100, 200, 200, 8},    // no upscaling past full size
      {9, 9, 2, 2, 1},            // scaled sizes are rounded up: 9/8 -> 2
      {65000, 65000, 100, 90, 1},
      {4000, 6000, 0, 0, 8},      // no target: full scale
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.tw << "x" << c.th);
    EXPECT_EQ(JpegScaleEighths(c.sw, c.sh, c.tw, c.th), c.eighths);
  }
}

// One decode expectation; width and height stay 0 for outcomes that give no picture, and the pixel
// count is checked against them.
struct DecodeCase {
  const char* what;
  std::string bytes;
  DisplayTarget target;
  JpegDecodeOutcome outcome;
  std::uint32_t width = 0, height = 0;  // when decoded
};

// Builds a progressive JPEG of w×h with the given number of components, with claimed set as both
// claimed edges.
std::string Progressive(int w, int h, int components, int claimed = 0) {
  test::JpegLayout l;
  l.width = w;
  l.height = h;
  l.components = components;
  l.progressive = true;
  l.claimedWidth = l.claimedHeight = claimed;
  return test::MakeJpeg(l);
}

// Baseline counterpart; padTo sets padScanTo, used below to give a 20000² claim 4 KiB of scan
// data.
std::string Baseline(int w, int h, int components, int claimed = 0, std::size_t padTo = 0) {
  test::JpegLayout l;
  l.width = w;
  l.height = h;
  l.components = components;
  l.claimedWidth = l.claimedHeight = claimed;
  l.padScanTo = padTo;
  return test::MakeJpeg(l);
}

TEST(DecodeJpegForDisplay, DecodesAtTheDctScaleAndRefusesBombsAndDamage) {
  const std::string good = Baseline(640, 480, 3);
  // In the first case, 640×480 at 2/8 gives 160×120, the smallest scale covering 100×75. Bombs are
  // refused as OverBudget, while a claim within budget whose data runs out is Damaged, as are cut,
  // foreign and empty inputs.
  const DecodeCase cases[] = {
      {"colour at 2/8", good, {100, 75}, JpegDecodeOutcome::Decoded, 160, 120},
      {"colour at full scale", good, {0, 0}, JpegDecodeOutcome::Decoded, 640, 480},
      {"grey at 1/8", Baseline(640, 480, 1), {60, 45}, JpegDecodeOutcome::Decoded, 80, 60},
      {"CMYK at 1/8", Baseline(640, 480, 4), {60, 45}, JpegDecodeOutcome::Decoded, 80, 60},
      {"progressive at 3/8", Progressive(800, 600, 3), {300, 225}, JpegDecodeOutcome::Decoded, 300, 225},
      // The bombs of a few hundred bytes: refused before a coefficient is kept.
      {"progressive grey claiming 65000²", Progressive(64, 48, 1, 65000), {100, 90},
       JpegDecodeOutcome::OverBudget},
      {"progressive colour claiming 33000²", Progressive(64, 48, 3, 33000), {100, 90},
       JpegDecodeOutcome::OverBudget},
      {"baseline claiming 65000²", Baseline(64, 48, 3, 65000), {100, 90}, JpegDecodeOutcome::OverBudget},
      // Within the budget, but its data ends long before its rows do.
      {"baseline claiming 20000² of 4 KiB", Baseline(64, 48, 3, 20000, 4096), {100, 90},
       JpegDecodeOutcome::Damaged},
      {"cut in its scan", good.substr(0, good.size() / 2), {100, 75}, JpegDecodeOutcome::Damaged},
      {"cut in its header", good.substr(0, 40), {100, 75}, JpegDecodeOutcome::Damaged},
      {"not a JPEG", "GIF89a and more bytes", {100, 75}, JpegDecodeOutcome::Damaged},
      {"empty", "", {100, 75}, JpegDecodeOutcome::Damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const JpegDisplayPicture p = DecodeJpegForDisplay(c.bytes, c.target, kNeverCancelled);
    EXPECT_EQ(p.outcome, c.outcome);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.pixels.size(), std::size_t{c.width} * c.height);
    // Each pixel is a 32-bit value whose top byte must be 0xFF, so decoded output is opaque for
    // grey and CMYK too.
    for (std::uint32_t px : p.pixels) ASSERT_EQ(px >> 24, 0xFFu) << "opaque";
  }
}

// A real progressive picture, not a claimed one: its coefficients count
// against the budget, its scans against the scan limit.
TEST(DecodeJpegForDisplay, ProgressiveCoefficientsAndScansCountAgainstTheLimits) {
  const std::string picture = Progressive(1024, 1024, 3);  // 4:2:0: 3 MiB of coefficients
  JpegDisplayLimits limits;
  // Budgets of 2 MiB and 4 MiB sit either side of the 3 MiB of coefficients, so the first refuses
  // and the second decodes.
  limits.budgetBytes = 2u << 20;
  EXPECT_EQ(DecodeJpegForDisplay(picture, {128, 128}, kNeverCancelled, limits).outcome,
            JpegDecodeOutcome::OverBudget);
  limits.budgetBytes = 4u << 20;
  EXPECT_EQ(DecodeJpegForDisplay(picture, {128, 128}, kNeverCancelled, limits).outcome,
            JpegDecodeOutcome::Decoded);
  // With only 3 scans allowed, the picture is Damaged rather than OverBudget.
  limits.maxScans = 3;  // the simple progression has 10
  EXPECT_EQ(DecodeJpegForDisplay(picture, {128, 128}, kNeverCancelled, limits).outcome,
            JpegDecodeOutcome::Damaged);
  // A baseline picture keeps no coefficients: only its output counts.
  limits = {};
  // The limits are back to defaults here; 65536 bytes is exactly a 128×128 output at 4 bytes a
  // pixel, and 1024 at 1/8 is 128, so the decode fits only because nothing but the output is
  // charged.
  limits.budgetBytes = 128 * 128 * 4;
  EXPECT_EQ(DecodeJpegForDisplay(Baseline(1024, 1024, 3), {128, 128}, kNeverCancelled, limits).outcome,
            JpegDecodeOutcome::Decoded);
}

TEST(DecodeJpegForDisplay, StopsWhenCancelled) {
  int asked = 0;
  // Returns true from its third call on; asked ending at 3 shows the decoder stops polling once
  // told to cancel, and that it leaves no pixels.
  const auto cancelAtThird = [&asked] { return ++asked >= 3; };
  const JpegDisplayPicture p = DecodeJpegForDisplay(Baseline(640, 480, 3), {0, 0}, cancelAtThird);
  EXPECT_EQ(p.outcome, JpegDecodeOutcome::Cancelled);
  EXPECT_TRUE(p.pixels.empty());
  EXPECT_EQ(asked, 3);
}

// A one-colour CMYK JPEG: stored inks as given, with or without Adobe's marker.
std::string SolidCmyk(const unsigned char (&cmyk)[4], bool adobe) {
  // Plain libjpeg compression into memory: 16×16, four components as CMYK, quality 100 so the ink
  // values survive nearly unchanged.
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = 16;
  c.image_height = 16;
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  // This flag alone separates the inverted and plain cases below.
  c.write_Adobe_marker = adobe ? TRUE : FALSE;
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(16 * 4);
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = cmyk[i % 4];
  while (c.next_scanline < c.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  // size is final only after jpeg_finish_compress; the bytes are copied out before the buffer
  // jpeg_mem_dest allocated is released with std::free.
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&c);
  std::free(buffer);
  return out;
}

TEST(DecodeJpegForDisplay, CmykComesOutAsRgbInvertedOrNot) {
  const struct {
    const char* what;
    unsigned char stored[4];
    bool adobe;
    std::uint32_t rgb;
  } cases[] = {
      {"Adobe red (inks inverted)", {255, 0, 0, 255}, true, 0xFFFF0000},
      {"Adobe white", {255, 255, 255, 255}, true, 0xFFFFFFFF},
      {"Adobe black by K", {255, 255, 255, 0}, true, 0xFF000000},
      {"plain red", {0, 255, 255, 0}, false, 0xFFFF0000},
      {"plain white", {0, 0, 0, 0}, false, 0xFFFFFFFF},
      {"plain blue", {255, 255, 0, 0}, false, 0xFF0000FF},
  };
  // With the Adobe marker, 255 means no ink, so {255,0,0,255} is full magenta and yellow with no
  // cyan or black, which is red; plain {0,255,255,0} is the same inks uninverted. Each channel may
  // differ by 3 to allow for lossy coding.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const JpegDisplayPicture p = DecodeJpegForDisplay(SolidCmyk(c.stored, c.adobe), {0, 0}, kNeverCancelled);
    ASSERT_EQ(p.outcome, JpegDecodeOutcome::Decoded);
    // 8*16+8 = 136 is the centre pixel of the 16×16 picture.
    const std::uint32_t px = p.pixels[8 * 16 + 8];
    for (int shift : {16, 8, 0}) {
      const int got = static_cast<int>((px >> shift) & 0xFF), want = static_cast<int>((c.rgb >> shift) & 0xFF);
      EXPECT_NEAR(got, want, 3) << "channel at bit " << shift;
    }
  }
}

TEST(DecodeJpegForDisplay, ReadsAnOpenFileFromItsStart) {
  // Through the file reader too, in 64 KiB pieces: the pixels are the same as
  // from memory, whether the file takes one read or many.
  struct FileCase {
    int width, height;
    bool severalReads;
  };
  // 64×48 fits in one 64 KiB read, while 1500×1000 must exceed 128 KiB, as the assertion below
  // checks, so the reader is called several times.
  const FileCase cases[] = {{64, 48, false}, {1500, 1000, true}};
  for (const FileCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const std::string picture = Baseline(c.width, c.height, 3);
    ASSERT_EQ(picture.size() > 2 * 64u * 1024, c.severalReads) << picture.size();
    test::TempDir dir;
    test::WriteBytes(dir / "picture.jpg", picture);
    RegularFile file;
    ASSERT_TRUE(file.Open(dir / "picture.jpg"));
    // A quarter-size target is exactly the 2/8 scale: 1500 gives 375 and 64 gives 16.
    const DisplayTarget target{static_cast<std::uint32_t>(c.width / 4), static_cast<std::uint32_t>(c.height / 4)};
    const JpegDisplayPicture fromFile = DecodeJpegForDisplay(file, target, kNeverCancelled);
    const JpegDisplayPicture fromMemory = DecodeJpegForDisplay(picture, target, kNeverCancelled);
    ASSERT_EQ(fromFile.outcome, JpegDecodeOutcome::Decoded);
    EXPECT_EQ(fromFile.width, static_cast<std::uint32_t>(c.width / 4));
    EXPECT_EQ(fromFile.height, static_cast<std::uint32_t>(c.height / 4));
    // Identical pixels from file and from memory show the file is read from byte 0 and its pieces
    // are joined without loss.
    EXPECT_TRUE(fromFile.pixels == fromMemory.pixels);
  }
}

}  // namespace
}  // namespace tabulon
