#include "core/text/gb18030.h"

#include <gtest/gtest.h>

namespace tabulon {
namespace {

TEST(Gb18030Test, GbkTextsHaveTheirGbkBytes) {
  const struct {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"面积(㎡)", "\xC3\xE6\xBB\xFD(\xA9\x4F)"},
      {"×", "\xA1\xC1"},
      {"24位", "24\xCE\xBB"},
      {"ASCII only", "ASCII only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToGb18030(c.utf8), c.bytes);
    EXPECT_EQ(Gb18030ToUtf8(c.bytes), c.utf8);
  }
}

TEST(Gb18030Test, InterfaceTextsAndNonGbkCharactersRoundTrip) {
  const char* texts[] = {
      "Orvane图片尺寸统计工具 1.2", "扫描图片文件夹     ", "根据缩略图选择图片 ",
      "尺寸价格计算器         ", "单价(元/㎡)", "仅合并路同路径下的文件", "添加新客户...",
      "状态：就绪", "厘米(cm)", "英寸(inch)", "用Orvane尺寸统计工具扫描...",
      "导出数据为Excel文件", "客户名称：", "😀 emoji", "é ü ß", "\xE2\x82\xAC",  // €
  };
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Gb18030ToUtf8(Utf8ToGb18030(t)), t);
  }
}

TEST(Gb18030Test, UndecodableInputBecomesReplacementCharacter) {
  // A lone lead byte at the end, an invalid trail byte, invalid UTF-8.
  EXPECT_EQ(Gb18030ToUtf8("ab\x81"), "ab\xEF\xBF\xBD");
  EXPECT_EQ(Gb18030ToUtf8("\xFF" "a"), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(Gb18030ToUtf8(Utf8ToGb18030("x\xC3(y")), "x\xEF\xBF\xBD(y");
  // A long run decodes whole, pair by pair: 0x81 0x81 is 亖 (U+4E96); an odd
  // byte left at the end is the only replacement.
  const std::string big(100000, '\x81');
  std::string decoded;
  for (int i = 0; i < 50000; ++i) decoded += "亖";
  EXPECT_EQ(Gb18030ToUtf8(big), decoded);
  EXPECT_EQ(Utf8ToGb18030(decoded), big);
  EXPECT_EQ(Gb18030ToUtf8(big + '\x81'), decoded + "\xEF\xBF\xBD");
  // What an earlier text left unfinished does not reach the next one.
  EXPECT_EQ(Gb18030ToUtf8("\xC3"), "\xEF\xBF\xBD");
  EXPECT_EQ(Gb18030ToUtf8("\xC3\xE6"), "面");
  EXPECT_EQ(Utf8ToGb18030("\xE9\x9D"), "\x84\x31\xA4\x37\x84\x31\xA4\x37");
  EXPECT_EQ(Utf8ToGb18030("面"), "\xC3\xE6");
}

// A lone 0x80 is the euro sign, as in code page 936 (the Windows version's files);
// as a trail byte it is part of a two-byte character.
TEST(Gb18030Test, LoneByte80IsTheEuroSign) {
  EXPECT_EQ(Gb18030ToUtf8("\x80"), "€");
  EXPECT_EQ(Gb18030ToUtf8("PrintTile=\x80" "100\x80"), "PrintTile=€100€");
  EXPECT_EQ(Gb18030ToUtf8("\x81\x80"), Gb18030ToUtf8(Utf8ToGb18030(Gb18030ToUtf8("\x81\x80"))));
  EXPECT_NE(Gb18030ToUtf8("\x81\x80"), "\xEF\xBF\xBD€");
}

TEST(Gb18030Test, ValidUtf8ReplacesEachBadByte) {
  EXPECT_EQ(ValidUtf8("米(m)"), "米(m)");
  EXPECT_EQ(ValidUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_TRUE(IsValidUtf8(ValidUtf8("\xC0\x80\xED\xA0\x80\xE6\x97")));
}

}  // namespace
}  // namespace tabulon

namespace tabulon {
namespace {

TEST(Gb18030Test, DisplayTextOfFileNameBytes) {
  EXPECT_EQ(DisplayTextFromBytes("IMG_1.jpg"), "IMG_1.jpg");
  EXPECT_EQ(DisplayTextFromBytes("照片.jpg"), "照片.jpg");
  // A GBK name from an archive made on a Chinese system.
  EXPECT_EQ(DisplayTextFromBytes(Utf8ToGb18030("照片.jpg")), "照片.jpg");
  const char* invalid[] = {"\xC0\x80", "\xED\xA0\x80", "\xE6\x97", "\xF4\x90\x80\x80", "\x80"};
  for (const char* s : invalid) EXPECT_FALSE(IsValidUtf8(s)) << s;
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
}

}  // namespace
}  // namespace tabulon
