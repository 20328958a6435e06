// Measuring vector files through MeasurePicture: every page becomes a vector
// PictureInfo; a file of a known kind that cannot be read is Unreadable.
#include <gtest/gtest.h>

#include <string>

#include "core/measure/measure_picture.h"
#include "support/pdf_writer.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

using test::PdfPage;

PdfPage Page(double width, double height) {
  PdfPage page;
  page.mediaBox = test::PdfBox{0, 0, width, height};
  return page;
}

TEST(MeasureDocumentTest, EveryPageOfAPdfOrIllustratorFile) {
  test::TempDir dir;
  const std::string pdf = test::MakePdf({{Page(595.2756, 841.8898), Page(1000, 500)}});
  // An Illustrator file carries a PDF; a JPEG name changes nothing either.
  for (const char* name : {"poster.pdf", "logo.ai", "misnamed.jpg"}) {
    SCOPED_TRACE(name);
    test::WriteBytes(dir / name, pdf);
    const MeasureResult result = MeasurePicture(dir / name);
    ASSERT_TRUE(result.ok) << result.error.Message();
    ASSERT_EQ(result.pageCount(), 2u);
    const PictureInfo& first = result.Page(1);
    EXPECT_EQ(first.kind, PictureKind::Vector);
    EXPECT_EQ(first.page, 1);
    EXPECT_NEAR(first.widthCm, 21.0, 1e-4);
    EXPECT_NEAR(first.heightCm, 29.7, 1e-4);
    EXPECT_EQ(first.areaM2, first.widthCm * first.heightCm * 0.0001);
    EXPECT_EQ(first.pixelWidth, 0);
    EXPECT_EQ(first.resolution, 0);
    const PictureInfo& second = result.Page(2);
    EXPECT_EQ(second.page, 2);
    EXPECT_EQ(second.kind, PictureKind::Vector);
    EXPECT_EQ(second.widthCm, 1000 / 72.0 * 2.54);
    EXPECT_EQ(second.heightCm, 500 / 72.0 * 2.54);
  }
}

TEST(MeasureDocumentTest, PicturesStayRaster) {
  test::TempDir dir;
  // A GIF whose bytes happen to hold "%PDF-" is still a picture.
  std::string gif = "GIF89a";
  gif += std::string("\x20\x00\x10\x00\x00\x00\x00", 7);
  gif += "%PDF-1.7";
  test::WriteBytes(dir / "a.gif", gif);
  const MeasureResult result = MeasurePicture(dir / "a.gif");
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.pageCount(), 1u);
  EXPECT_EQ(result.info.kind, PictureKind::Raster);
  EXPECT_EQ(result.info.page, 0);
  EXPECT_EQ(result.info.pixelWidth, 32);
}

TEST(MeasureDocumentTest, LockedOrDamagedFilesAreUnreadableWithTheReason) {
  test::TempDir dir;
  const std::string pdf = test::MakePdf({{Page(300, 200)}});
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"locked.pdf", test::EncryptPdf(pdf, "secret", "owner"), "PDF needs a password"},
      {"cut.pdf", pdf.substr(0, 40), "damaged PDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteBytes(dir / c.name, c.bytes);
    const MeasureResult result = MeasurePicture(dir / c.name);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.pageCount(), 0u);
    EXPECT_EQ(result.error.code, MeasureFailure::Unreadable);
    EXPECT_TRUE(result.error.unreadable());
    EXPECT_EQ(result.error.Message(), c.reason);
  }
  // Not a picture at all is not unreadable.
  test::WriteBytes(dir / "notes.txt", "hello");
  EXPECT_FALSE(MeasurePicture(dir / "notes.txt").error.unreadable());
}

}  // namespace
}  // namespace tabulon
