// A scan hands on every page of a vector file, in walk order, on one thread and
// on the pool alike, and counts locked or damaged documents with their reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fs/path_text.h"
#include "core/scan/scan_job.h"
#include "core/scan/scanned_picture_row.h"
#include "support/pdf_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

// The media box starts at the origin, so width and height are the page size in points.
test::PdfPage Page(double width, double height) {
  test::PdfPage page;
  page.mediaBox = test::PdfBox{0, 0, width, height};
  return page;
}

class ScanDocumentsTest : public testing::TestWithParam<unsigned> {};

TEST_P(ScanDocumentsTest, PagesInOrderAndLockedFilesCounted) {
  test::TempDir dir;
  test::WriteBytes(dir / "a.jpg", test::MakeJpeg({}));
  // 595.2756 points is 595.2756 / 72 × 2.54 = 21.00 cm, the width checked on row 1; the 500-point
  // height of page 2 gives 17.64 cm.
  test::WriteBytes(dir / "b.pdf", test::MakePdf({{Page(595.2756, 841.8898), Page(1000, 500), Page(100, 100)}}));
  // c.pdf is encrypted with a user password, so it yields no row and is expected in
  // unreadableDocuments instead.
  test::WriteBytes(dir / "c.pdf", test::EncryptPdf(test::MakePdf({{Page(10, 10)}}), "pw", "owner"));
  // 144 points gives 144 / 72 × 2.54 = 5.08 cm, checked on the last row.
  test::WriteBytes(dir / "d.pdf", test::MakePdf({{Page(72, 144)}}));

  ResultTable table;
  ScanJob job(ScanParameters{PathText(dir.path()), false, GetParam()});
  const ScanResult result = job.Run([&](ScannedPicture&& p) { AddScannedPicture(table, std::move(p), "10"); });

  const char* names[] = {"a.jpg", "b.pdf 第1页", "b.pdf 第2页", "b.pdf 第3页", "d.pdf"};
  ASSERT_EQ(table.rowCount(), std::size(names));
  for (std::size_t r = 0; r < table.rowCount(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(table.cell(r, kColFileName), names[r]);
    // Only the document pages, rows 1 to 4, show kVectorPageText as their pixel size; the JPEG in
    // row 0 does not.
    EXPECT_EQ(table.cell(r, kColPixelSize) == kVectorPageText, r > 0);
  }
  EXPECT_EQ(table.cell(1, kColWidthCm), "21.00");
  EXPECT_EQ(table.cell(2, kColHeightCm), "17.64");
  EXPECT_EQ(table.cell(4, kColHeightCm), "5.08");
  EXPECT_EQ(table.cell(0, kColResolution), "72");
  // A document page is expected to carry no resolution text, unlike the JPEG above it.
  EXPECT_EQ(table.cell(1, kColResolution), "");
  EXPECT_EQ(result.picturesFound, 5u);
  EXPECT_EQ(result.unreadableFiles, 1u);
  ASSERT_EQ(result.unreadableDocuments.size(), 1u);
  EXPECT_EQ(result.unreadableDocuments[0].first, PathText(dir / "c.pdf"));
  EXPECT_EQ(result.unreadableDocuments[0].second, "PDF needs a password");
  // The one locked document is enough for the scan to count as partial.
  EXPECT_TRUE(result.partial());
}

INSTANTIATE_TEST_SUITE_P(Threads, ScanDocumentsTest, testing::Values(1u, 4u));

}  // namespace
}  // namespace tabulon
