/*
 * Checks the locale-independent number texts: ParseNumber and StartsWithNumber read like "%lf",
 * AsciiNumberText turns full-width digits and signs into ASCII, FormatFixed writes like "%.*f",
 * ParseInt reads like atoi but saturates, and ParseFiniteNumber maps non-finite values to 0. Every
 * case runs under a comma-decimal locale, so a result that matches the C library's point form
 * proves the functions ignore the locale.
 */
#include "core/text/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "support/locale_guard.h"

namespace tabulon {
namespace {

using test::LocaleGuard;

// Every case runs under a locale whose decimal separator is a comma, where the C
// library itself would read "25.40" as 25 and write "1234,50".
class NumberTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The check fails at once when the locale is absent rather than passing under a locale that
    // proves nothing.
    ASSERT_TRUE(locale_.ok()) << "locale " << test::kCommaLocale << " is not installed";
    char buffer[32];
    // A comma here shows that printf really follows the locale, so the point in FormatFixed's
    // output cannot come from the locale.
    std::snprintf(buffer, sizeof buffer, "%.2f", 1234.5);
    ASSERT_STREQ(buffer, "1234,50") << "the comma locale is not in effect";
  }
  // As a member the guard is built with the fixture, so the comma locale is already set when SetUp
  // runs and lasts through the test body.
  LocaleGuard locale_{test::kCommaLocale};
};

struct ParseCase {
  const char* text;
  double expected;
};

TEST_F(NumberTextTest, ParseNumberReadsLikeScanfLf) {
  // Reading stops at the first character that cannot continue a number: "1e" and "1e+" give 1
  // because an exponent needs digits, "0x1.8p1" is 1.5 × 2¹ = 3, "1,5" gives 1 because only a
  // point is a decimal point, and "1e400" overflows to HUGE_VAL.
  const ParseCase cases[] = {
      {"25.40", 25.4},     {"  38.10", 38.1},  {"\t\n 7", 7},       {"-3.5", -3.5},
      {"+2.25", 2.25},     {"12abc", 12},      {"1.5.6", 1.5},      {".5", 0.5},
      {"5.", 5},           {"1e3", 1000},      {"1e", 1},           {"1e+", 1},
      {"2E-2", 0.02},      {"0x10", 16},       {"0x1.8p1", 3},      {"0x", 0},
      {"abc", 0},          {"", 0},            {"   ", 0},          {"-", 0},
      {".", 0},            {"1,5", 1},         {"50.00元", 50},     {"  -0.0", -0.0},
      {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL}, {"1e-400", 0},
      // One sign: "%lf" reads nothing from a doubled one.
      {"--5", 0},          {"+-5", 0},         {"-+5", 0},          {" - 5", 0},
      {"++5", 0},          {"--0x10", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.expected);
  }
  EXPECT_TRUE(std::isinf(ParseNumber("inf")));
  EXPECT_TRUE(std::isinf(ParseNumber("-Infinity")));
  EXPECT_TRUE(std::isnan(ParseNumber("nan")));
  EXPECT_TRUE(StartsWithNumber(" 3"));
  EXPECT_FALSE(StartsWithNumber("x3"));
  EXPECT_FALSE(StartsWithNumber(""));
}

TEST_F(NumberTextTest, AsciiNumberTextTurnsFullWidthFormsIntoAscii) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"６０", "60"},
      {"２５．４", "25.4"},
      {"－３", "-3"},
      {"＋７", "+7"},
      {"０１２３４５６７８９", "0123456789"},
      {"60元", "60元"},            // other characters stay
      {"５０。５", "50。5"},       // only the full-width point is a point
      {"ａｂｃ", "ａｂｃ"},        // U+FF41.. are letters, not digits
      {"\xEF\xBC", "\xEF\xBC"},  // a cut sequence stays as it is
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AsciiNumberText(c.text), c.expected);
  }
  // A full-width "２５．４" becomes a number only after AsciiNumberText; ParseNumber itself reads only
  // ASCII.
  EXPECT_DOUBLE_EQ(ParseNumber(AsciiNumberText("２５．４")), 25.4);
}

struct FormatCase {
  double value;
  int decimals;
  const char* expected;
};

TEST_F(NumberTextTest, FormatFixedWritesLikePrintf) {
  // Rounding follows the binary value, ties going to the even digit: 0.125 gives "0.12", 0.375
  // gives "0.38", 2.5 gives "2", and 1.005 gives "1.00" because its double lies just below 1.005.
  // The sign of -0.001 survives as "-0.00", and negative decimals write no fraction.
  const FormatCase cases[] = {
      {4.84, 2, "4.84"},        {1234.5, 2, "1234.50"},  {0.096774, 4, "0.0968"},
      {0.125, 2, "0.12"},       {0.375, 2, "0.38"},      {2.5, 0, "2"},
      {3.5, 0, "4"},            {-2.5, 0, "-2"},         {0.29032200000000004, 4, "0.2903"},
      {1.005, 2, "1.00"},       {2.675, 2, "2.67"},      {-0.001, 2, "-0.00"},
      {0, 6, "0.000000"},       {1e21, 0, "1000000000000000000000"},
      {25.4 * 0.39370078740157477, 2, "10.00"},         {7.0, -1, "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected);
  }
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "inf");
  // The largest double has 309 integer digits; adding the point and two decimals makes 312
  // characters, so no internal buffer truncates it.
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::max(), 2).size(), 309u + 3u);
}

TEST_F(NumberTextTest, FormatFixedAgreesWithPrintfOnRandomValues) {
  // The nested guard switches to "C" so that snprintf, the reference here, writes a point like
  // FormatFixed.
  LocaleGuard c("C");
  unsigned seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    // A fixed linear congruential seed makes the 20000 cases the same on every run. Values fall
    // within about ±1003 with 0 to 6 decimals.
    seed = seed * 1103515245u + 12345u;
    double v = (static_cast<double>(seed % 2000000) - 1000000) / 997.0;
    int decimals = static_cast<int>(seed % 7);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    ASSERT_EQ(FormatFixed(v, decimals), buffer) << v;
  }
}

// Within the range of int as atoi; beyond it saturating at the limit, never
// wrapping (99999999999 is not 1215752193, 4294967296 is not 0).
TEST_F(NumberTextTest, ParseIntReadsLikeAtoiAndSaturates) {
  const struct {
    const char* text;
    int expected;
    bool inRange;
  } cases[] = {
      {"254", 254, true},
      {"  12ab", 12, true},
      {"-7", -7, true},
      {"+8", 8, true},
      {"abc", 0, true},
      {"", 0, true},
      {"3.9", 3, true},
      {"0x10", 0, true},
      {"2147483647", INT_MAX, true},
      {"-2147483648", INT_MIN, true},
      {"2147483648", INT_MAX, false},
      {"4294967296", INT_MAX, false},
      {"99999999999", INT_MAX, false},
      {"-99999999999", INT_MIN, false},
      {"99999999999999999999", INT_MAX, false},
      {"-99999999999999999999999", INT_MIN, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInt(c.text), c.expected);
    // Only in-range texts are compared with atoi, because the C standard leaves atoi's result
    // undefined beyond int.
    if (c.inRange) {
      EXPECT_EQ(ParseInt(c.text), std::atoi(c.text));
    }
  }
}

// "nan" and "inf" are numbers to "%lf" but count as 0 in computations, as does a
// numeral beyond the range of double.
TEST_F(NumberTextTest, ParseFiniteNumberCountsNonFiniteAsZero) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"nan", 0},   {"-NaN(123)", 0}, {"inf", 0},     {"-Infinity", 0}, {"1e400", 0},
      {"-1e400x", 0}, {"25.40", 25.4}, {" -3e2", -300}, {"1e308", 1e308}, {"abc", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseFiniteNumber(c.text), c.expected);
  }
  // ParseFiniteNumber maps non-finite values to 0 but leaves ParseNumber's "%lf" behaviour as it
  // was.
  EXPECT_TRUE(std::isinf(ParseNumber("1e400")));  // "%lf" itself is unchanged
}

}  // namespace
}  // namespace tabulon
