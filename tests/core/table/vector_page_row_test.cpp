/*
 * Checks how a page given in centimetres rather than pixels becomes a ResultTable row: the cells
 * it fills, the totals, its row colouring, merging of equal sizes and the text export. It also
 * checks the naming pair: PageRowName adds a page suffix only when a file has several pages, and
 * RowFileName strips that suffix again, but only from a vector page row.
 */
#include "core/table/vector_page_row.h"

#include <gtest/gtest.h>

#include <string>

#include "core/export/export_from_table.h"
#include "core/export/text_export.h"
#include "core/text/gb18030.h"
#include "core/table/result_table.h"

namespace tabulon {
namespace {

// An A4 page, 21.00 x 29.70 cm.
void AddA4Page(ResultTable& t, const std::string& name, int page, int pages, const std::string& price = "50") {
  // Width and height are in centimetres, so an A4 page covers 0.2100 × 0.2970 = 0.06237 ㎡, shown
  // as "0.0624", and costs 50 × that area, shown as "3.12".
  t.AddVectorPageRow("order", name, "/orders/order", 21.0, 29.7, page, pages, price);
}

TEST(VectorPageRowTest, CellsOfAPage) {
  ResultTable t;
  AddA4Page(t, "海报.pdf", 2, 3);
  AddA4Page(t, "单页.pdf", 1, 1);
  t.FinishBatch(MergeMode::None);
  struct Expect {
    std::size_t row;
    int column;
    const char* text;
  };
  // A vector page has no pixels. Its pixel-size cell holds the vector page text, its resolution
  // stays empty and its colour depth is fixed at 24 bits.
  const Expect cells[] = {
      {0, kColNumber, "1"},        {0, kColFileName, "海报.pdf 第2页"}, {0, kColPixelSize, "矢量页面"},
      {0, kColResolution, ""},     {0, kColWidth, "21.00"},           {0, kColHeight, "29.70"},
      {0, kColWidthCm, "21.00"},   {0, kColHeightCm, "29.70"},        {0, kColQuantity, "1"},
      {0, kColArea, "0.0624"},     {0, kColAmount, "3.12"},           {0, kColColorDepth, "24位"},
      {0, kColFolderPath, "/orders/order"},
      {1, kColFileName, "单页.pdf"},  // a one-page file keeps its plain name
  };
  for (const Expect& e : cells) {
    SCOPED_TRACE(std::to_string(e.row) + "/" + std::to_string(e.column));
    EXPECT_EQ(t.cell(e.row, e.column), e.text);
  }
  EXPECT_EQ(t.totalQuantityText(), "2");
  // 0.1248 is twice the rounded 0.0624. Twice the exact 0.06237 would be 0.12474, which would
  // print as "0.1247".
  EXPECT_EQ(t.totalAreaText(), "0.1248");
  EXPECT_EQ(t.totalAmountText(), "6.24");
}

TEST(VectorPageRowTest, NeverMarkedLowResolution) {
  ResultTable t;
  t.SetAlertColor(true);
  t.SetAlertResolution(254);
  AddA4Page(t, "a.pdf", 1, 1);
  t.AddPictureRow("order", "72.jpg", "/orders/order", 25.4, 38.1, 720, 1080, 72, "50");
  t.AddEmptyRow("50");  // a typed row: empty resolution, coloured
  t.UpdateTotals();
  // The 72 dpi picture row and the typed empty row are coloured at once, but the vector row is
  // not. It stays uncoloured after MarkLowResolutionRows as well.
  EXPECT_FALSE(t.RowColor(0).has_value());
  EXPECT_TRUE(t.RowColor(1).has_value());
  EXPECT_TRUE(t.RowColor(2).has_value());
  t.MarkLowResolutionRows();
  EXPECT_FALSE(t.RowColor(0).has_value());
  EXPECT_TRUE(t.RowColor(2).has_value());
}

TEST(VectorPageRowTest, PagesOfEqualSizeMerge) {
  ResultTable t;
  AddA4Page(t, "a.pdf", 1, 3);
  // This page is the A4 page turned sideways. SameSize merges it into page 1, while the 10 × 10
  // page stays a row of its own, so one merge leaves two rows.
  t.AddVectorPageRow("order", "a.pdf", "/orders/order", 29.7, 21.0, 2, 3, "50");  // turned
  t.AddVectorPageRow("order", "a.pdf", "/orders/order", 10, 10, 3, 3, "50");
  EXPECT_EQ(t.FinishBatch(MergeMode::SameSize), 1u);
  ASSERT_EQ(t.rowCount(), 2u);
  EXPECT_EQ(t.cell(0, kColFileName), "a.pdf 第1页");
  EXPECT_EQ(t.cell(0, kColQuantity), "2");
  EXPECT_EQ(t.cell(0, kColPixelSize), "矢量页面");
  EXPECT_EQ(t.totalQuantityText(), "3");
  // The merged row counts 2 × 0.0624 = 0.1248 and the 0.10 × 0.10 m page adds 0.0100.
  EXPECT_EQ(t.totalAreaText(), "0.1348");
}

TEST(VectorPageRowTest, ExportedAsShown) {
  ResultTable t;
  AddA4Page(t, "海报.pdf", 2, 2);
  t.FinishBatch(MergeMode::None);
  StoredColumnWidths widths;
  widths.fill(90);
  // The text export is written in GB18030.
  const std::string text = Gb18030ToUtf8(BuildTextExport(ExportTableFromResultTable(t, widths)));
  EXPECT_NE(text.find("海报.pdf 第2页"), std::string::npos) << text;
  EXPECT_NE(text.find("矢量页面"), std::string::npos) << text;
}

struct FileNameCase {
  const char* cell;
  const char* pixels;
  const char* file;
};

class RowFileNameTest : public testing::TestWithParam<FileNameCase> {};

TEST_P(RowFileNameTest, FileOfTheRow) {
  const FileNameCase& c = GetParam();
  ResultRow row;
  row[kColFileName] = c.cell;
  row[kColPixelSize] = c.pixels;
  EXPECT_EQ(RowFileName(row), c.file);
}

// The page suffix is stripped only when the pixel-size cell holds the vector page text and the
// name ends in a space, "第", digits and "页". A name made of the suffix alone leaves an empty file
// name.
INSTANTIATE_TEST_SUITE_P(
    Names, RowFileNameTest,
    testing::Values(FileNameCase{"海报.pdf 第2页", "矢量页面", "海报.pdf"},
                    FileNameCase{"a.pdf 第12页", "矢量页面", "a.pdf"},
                    FileNameCase{"单页.pdf", "矢量页面", "单页.pdf"},
                    // Only a vector page row carries a page.
                    FileNameCase{"照片 第2页", "3000×4500", "照片 第2页"},
                    FileNameCase{"a.pdf 第页", "矢量页面", "a.pdf 第页"},
                    FileNameCase{"a.pdf第2页", "矢量页面", "a.pdf第2页"},
                    FileNameCase{" 第2页", "矢量页面", ""},
                    FileNameCase{"第2页", "矢量页面", "第2页"}));

TEST(PageRowNameTest, PageOnlyWhenSeveral) {
  EXPECT_EQ(PageRowName("海报.pdf", 2, 3), "海报.pdf 第2页");
  EXPECT_EQ(PageRowName("海报.pdf", 1, 1), "海报.pdf");
  ResultRow row;
  row[kColPixelSize] = std::string(kVectorPageText);
  // Page numbers of one, two and five digits within 10000 pages all strip back to the plain name.
  for (int page : {1, 9, 10, 10000}) {
    row[kColFileName] = PageRowName("x.ai", page, 10000);
    EXPECT_EQ(RowFileName(row), "x.ai");
  }
}

}  // namespace
}  // namespace tabulon
