/*
 * Checks DecodeUtf8, which reads only the first code point and reports a length of 0 for invalid
 * input, the AppendUtf8 round trip of each valid case, and FirstUtf8Chars, which cuts a text after
 * a number of characters rather than bytes.
 */
#include "core/text/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tabulon {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::size_t length;  // 0: not valid
  char32_t codePoint;
};

// Gives each parameter its case name in failure messages instead of a dump of its bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeUtf8Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, ReadsTheFirstCharacterOnly) {
  const DecodeCase& c = GetParam();
  const Utf8Char read = DecodeUtf8(c.bytes);
  EXPECT_EQ(read.length, c.length);
  // The code point of an invalid sequence is not checked.
  if (c.length == 0) return;
  EXPECT_EQ(read.codePoint, c.codePoint);
  std::string written;
  AppendUtf8(written, read.codePoint);
  // Only the decoded prefix is compared, so trailing bytes such as the "x" after 面 do not matter.
  EXPECT_EQ(written, c.bytes.substr(0, c.length));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeUtf8Test,
    testing::Values(DecodeCase{"ascii", "a\xE9\x9D\xA2", 1, U'a'},
                    DecodeCase{"nul", std::string(1, '\0'), 1, 0},
                    DecodeCase{"lastTwoByte", "\xDF\xBF", 2, 0x7FF},
                    DecodeCase{"threeByte", "\xE9\x9D\xA2x", 3, U'面'},
                    DecodeCase{"lastBmp", "\xEF\xBF\xBF", 3, 0xFFFF},
                    DecodeCase{"fourByte", "\xF0\x9F\x98\x80", 4, 0x1F600},
                    DecodeCase{"lastCodePoint", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
                    DecodeCase{"empty", "", 0, 0},
                    DecodeCase{"loneTrail", "\x80", 0, 0},
                    DecodeCase{"overlongTwo", "\xC0\x80", 0, 0},
                    DecodeCase{"overlongThree", "\xE0\x9F\xBF", 0, 0},
                    DecodeCase{"overlongFour", "\xF0\x8F\xBF\xBF", 0, 0},
                    DecodeCase{"surrogate", "\xED\xA0\x80", 0, 0},
                    DecodeCase{"pastUnicode", "\xF4\x90\x80\x80", 0, 0},
                    DecodeCase{"fiveByteLead", "\xF8\x88\x80\x80\x80", 0, 0},
                    DecodeCase{"cutShort", "\xE6\x97", 0, 0},
                    DecodeCase{"badTrail", "\xE6(\x97", 0, 0}),
    [](const testing::TestParamInfo<DecodeCase>& p) { return std::string(p.param.name); });

TEST(FirstUtf8CharsTest, CutsBeforeTheFirstCharacterPastTheCount) {
  const struct {
    std::string text;
    std::size_t maxChars;
    std::string kept;
  } cases[] = {
      {"面积(㎡)", 2, "面积"},
      {"面积(㎡)", 4, "面积(㎡"},
      {"12.5", 10, "12.5"},
      {"面积", 0, ""},
      // Stray continuation bytes stay with the character before them.
      {"a\x80\x80" "b", 1, "a\x80\x80"},
      {"\xFF\xFE" "x", 1, "\xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FirstUtf8Chars(c.text, c.maxChars), c.kept);
  }
}

}  // namespace
}  // namespace tabulon
