#include "core/export/text_export.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tabulon {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Inch mode with the folder, amount, pixel, resolution, depth, price and path
// columns hidden; a picture row, a typed row and a name outside GBK.
ExportTable InchFixture() {
  return ExportTable{
      .columns = {0, 2, 4, 5, 6, 10},
      .titles = {"序号", "文件名", "宽(inch)", "高(inch)", "数量", "面积(㎡)"},
      .rows = {{"1", "照片.jpg", "10.00", "15.00", "3", "0.2903"},
               {"2", "", "", "", "1", ""},
               {"3", "\U00020000.png", "0.39", "0.79", "1", "0.0002"}},
      .totalQuantity = "5",
      .totalArea = "0.2903",
      .totalAmount = "14.52",
      .customerName = "照相馆",
  };
}

// The expected bytes are spelled out in GB18030 here, not produced by the codec
// under test.
const std::string kInchFixtureBytes =
    // 客户名称：照相馆
    "\xBF\xCD\xBB\xA7\xC3\xFB\xB3\xC6\xA3\xBA\xD5\xD5\xCF\xE0\xB9\xDD\r\n\r\n"
    // 扫描结果：
    "\xC9\xA8\xC3\xE8\xBD\xE1\xB9\xFB\xA3\xBA\r\n\r\n"
    // 共扫描5个文件，总面积0.2903平方米，总金额14.52元
    "\xB9\xB2\xC9\xA8\xC3\xE8" "5\xB8\xF6\xCE\xC4\xBC\xFE\xA3\xAC\xD7\xDC\xC3\xE6\xBB\xFD"
    "0.2903\xC6\xBD\xB7\xBD\xC3\xD7\xA3\xAC\xD7\xDC\xBD\xF0\xB6\xEE" "14.52\xD4\xAA\r\n\r\n"
    // 序号    文件名    宽(inch)    高(inch)    数量    面积(㎡)
    "\xD0\xF2\xBA\xC5    \xCE\xC4\xBC\xFE\xC3\xFB    \xBF\xED(inch)    \xB8\xDF(inch)    "
    "\xCA\xFD\xC1\xBF    \xC3\xE6\xBB\xFD(\xA9O)    \r\n\r\n"
    // 1   照片.jpg   10.00   15.00   3   0.2903
    "1   \xD5\xD5\xC6\xAC.jpg   10.00   15.00   3   0.2903   \r\n"
    // the typed row: every empty cell is its separator alone
    "2   " "   " "   " "   " "1   " "   " "\r\n"
    // U+20000 takes four GB18030 bytes
    "3   \x95" "2\x82" "6.png   0.39   0.79   1   0.0002   \r\n";

TEST(TextExportTest, BuildsTheLayoutByteForByte) {
  EXPECT_EQ(BuildTextExport(InchFixture()), kInchFixtureBytes);
}

TEST(TextExportTest, EdgeLayouts) {
  struct Case {
    const char* name;
    ExportTable table;
    std::string expected;
  };
  const ExportTable onlyNumber{.columns = {0},
                               .titles = {"序号"},
                               .rows = {{"1"}, {"2"}},
                               .totalQuantity = "2",
                               .totalArea = "0.0000",
                               .totalAmount = "0.00",
                               .customerName = ""};

  ExportTable shortRow = onlyNumber;  // a row with fewer cells than columns
  shortRow.columns = {0, 6};
  shortRow.titles = {"A", "B"};
  shortRow.rows = {{"7"}};

  const std::string head =
      "\xBF\xCD\xBB\xA7\xC3\xFB\xB3\xC6\xA3\xBA\r\n\r\n"  // 客户名称： without a name
      "\xC9\xA8\xC3\xE8\xBD\xE1\xB9\xFB\xA3\xBA\r\n\r\n"
      "\xB9\xB2\xC9\xA8\xC3\xE8" "2\xB8\xF6\xCE\xC4\xBC\xFE\xA3\xAC\xD7\xDC\xC3\xE6\xBB\xFD"
      "0.0000\xC6\xBD\xB7\xBD\xC3\xD7\xA3\xAC\xD7\xDC\xBD\xF0\xB6\xEE" "0.00\xD4\xAA\r\n\r\n";
  const Case cases[] = {
      {"only 序号", onlyNumber, head + "\xD0\xF2\xBA\xC5    \r\n\r\n1   \r\n2   \r\n"},
      {"short row", shortRow, head + "A    B    \r\n\r\n7      \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BuildTextExport(c.table), c.expected);
  }
}

TEST(TextExportTest, WritesTheFileAndReplacesAnOldOne) {
  TempDir dir;
  auto file = dir / "导出内容.txt";
  WriteBytes(file, std::string(100000, 'x'));
  ASSERT_TRUE(ExportText(InchFixture(), file));
  EXPECT_EQ(ReadBytes(file), kInchFixtureBytes);
}

}  // namespace
}  // namespace tabulon
