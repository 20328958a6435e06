// A scan gives every page of a CorelDRAW file a row, in walk order, on one
// thread and on the pool (which loads the reader module from whichever worker
// comes first), and counts damaged CorelDRAW files with their reason.
#include <gtest/gtest.h>

#include <string>

#include "core/scan/scan_job.h"
#include "core/scan/scanned_picture_row.h"
#include "core/fs/path_text.h"
#include "support/cdr_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

class ScanCdrTest : public testing::TestWithParam<unsigned> {};

TEST_P(ScanCdrTest, PagesInOrderAndDamagedFilesCounted) {
  test::TempDir dir;
  test::WriteBytes(dir / "a.jpg", test::MakeJpeg({}));
  test::WriteBytes(dir / "b.cdr", test::MakeCdr({'D', {{8.2677, 11.6929}, {39.3701, 19.685}, {2, 2}}}));
  std::string damaged = test::MakeCdr({'9', {{1, 1}}});
  damaged.resize(damaged.size() - 20);
  test::WriteBytes(dir / "c.cdr", damaged);
  test::WriteBytes(dir / "d.cdr", test::MakeCdr({'6', {{1, 2}}}));

  ResultTable table;
  ScanJob job(ScanParameters{PathText(dir.path()), false, GetParam()});
  const ScanResult result = job.Run([&](ScannedPicture&& p) { AddScannedPicture(table, std::move(p), "10"); });

  const char* names[] = {"a.jpg", "b.cdr 第1页", "b.cdr 第2页", "b.cdr 第3页", "d.cdr"};
  ASSERT_EQ(table.rowCount(), std::size(names));
  for (std::size_t r = 0; r < table.rowCount(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(table.cell(r, kColFileName), names[r]);
    EXPECT_EQ(table.cell(r, kColPixelSize) == kVectorPageText, r > 0);
  }
  EXPECT_EQ(table.cell(1, kColWidthCm), "21.00");
  EXPECT_EQ(table.cell(2, kColWidthCm), "100.00");
  EXPECT_EQ(table.cell(2, kColHeightCm), "50.00");
  EXPECT_EQ(table.cell(4, kColHeightCm), "5.08");
  EXPECT_EQ(table.cell(1, kColResolution), "");
  EXPECT_EQ(result.picturesFound, 5u);
  EXPECT_EQ(result.unreadableFiles, 1u);
  ASSERT_EQ(result.unreadableDocuments.size(), 1u);
  EXPECT_EQ(result.unreadableDocuments[0].first, PathText(dir / "c.cdr"));
  EXPECT_EQ(result.unreadableDocuments[0].second, "damaged CorelDRAW file");
}

INSTANTIATE_TEST_SUITE_P(Threads, ScanCdrTest, testing::Values(1u, 4u));

}  // namespace
}  // namespace tabulon
