/*
 * Tests the helpers that decide how a table cell goes into an export: whether a text is a plain
 * decimal and how many places it has, which of the thirteen export columns are numeric, how many
 * display cells a text takes, and how a text is made fit for a workbook cell. Each test is a table
 * of inputs with their expected results, checked one by one under SCOPED_TRACE so a failure names
 * the input.
 */
#include "core/export/export_cells.h"

#include <gtest/gtest.h>

namespace tabulon {
namespace {

// Only unsigned-plus, unpadded decimals with digits on both sides of any point count; "-0" forms,
// exponents, commas and fullwidth digits stay texts, and 15 digits pass while 16 do not.
TEST(ExportCellsTest, PlainDecimalPlaces) {
  struct Case {
    const char* text;
    int decimals;  // -1: stays a text
  };
  const Case cases[] = {
      {"0", 0},        {"12", 0},         {"4.84", 2},       {"0.0968", 4},
      {"-12.5", 1},    {"0.000", 3},      {"123456789012345", 0},
      {"1234567890.12345", 5},            {"0.000000000000001", 15},
      {"", -1},        {"-", -1},         {"007", -1},       {"00.5", -1},
      {"+1", -1},      {" 1", -1},        {"1 ", -1},        {"1.", -1},
      {".5", -1},      {"1e3", -1},       {"0x10", -1},      {"inf", -1},
      {"nan", -1},     {"1,5", -1},       {"-0", -1},        {"-0.00", -1},
      {"1234567890123456", -1},           {"1.2.3", -1},     {"12abc", -1},
      {"３", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto places = PlainDecimalPlaces(c.text);
    // A missing result is mapped to -1 so one table holds both outcomes.
    EXPECT_EQ(places.has_value() ? *places : -1, c.decimals);
  }
}

TEST(ExportCellsTest, NumericColumns) {
  const bool numeric[13] = {true, false, false, true, true, true, true,
                            false, true, false, true, true, false};
  // The flags are indexed by column number; numbers outside 0..12 are never numeric.
  for (int c = 0; c < 13; ++c) EXPECT_EQ(IsNumericExportColumn(c), numeric[c]) << c;
  EXPECT_FALSE(IsNumericExportColumn(13));
  EXPECT_FALSE(IsNumericExportColumn(-1));
}

TEST(ExportCellsTest, DisplayWidthCountsWideCharactersTwice) {
  struct Case {
    const char* text;
    std::size_t width;
  };
  // Fullwidth and supplementary characters take two cells, while bytes that are not UTF-8 take one
  // each.
  const Case cases[] = {
      {"", 0},          {"abc", 3},           {"序号", 4},     {"面积(㎡)", 8},
      {"3000×4500", 9}, {"２", 2},            {"\xF0\xA0\x80\x80", 2},  // U+20000
      {"\xD5\xD5", 2},  // GBK bytes, not UTF-8: one cell each
      {"é", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DisplayWidth(c.text), c.width);
  }
}

TEST(ExportCellsTest, WorkbookCellText) {
  struct Case {
    std::string in;
    std::size_t max;
    std::string out;
  };
  const std::string bad = "\xEF\xBF\xBD";
  // Tab, CR and LF stay, other control bytes and malformed sequences become U+FFFD (one per bad
  // byte), and the limit counts characters, not bytes.
  const Case cases[] = {
      {"照片 a.jpg", 100, "照片 a.jpg"},
      {"tab\tcr\rlf\n", 100, "tab\tcr\rlf\n"},
      {std::string("a\0b", 3), 100, "a" + bad + "b"},
      {"\x1F\x7F", 100, bad + "\x7F"},
      {"\xC0\xAF", 100, bad + bad},          // overlong
      {"\xED\xA0\x80", 100, bad + bad + bad},  // surrogate
      {"\xE7\x85", 100, bad + bad},          // cut short
      {"\xEF\xBF\xBE", 100, bad},            // U+FFFE
      {"照片照片", 3, "照片照"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(WorkbookCellText(c.in, c.max), c.out);
  }
}

}  // namespace
}  // namespace tabulon
