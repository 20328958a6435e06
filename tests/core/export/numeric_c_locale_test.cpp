#include "core/export/numeric_c_locale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "support/locale_guard.h"

namespace tabulon {
namespace {

std::string Printed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Under a decimal-comma locale, printf writes a point only inside the scope (only
// on its own thread where the run-time allows), and the comma is back afterwards.
TEST(NumericCLocaleTest, PointInsideTheScopeOnlyAndOnlyOnThisThread) {
  test::LocaleGuard comma(test::kCommaLocale);
  ASSERT_TRUE(comma.ok()) << test::kCommaLocale;
  ASSERT_EQ(Printed(4.84), "4,84");
  {
    NumericCLocale numericC;
    ASSERT_TRUE(numericC.active());
    EXPECT_EQ(Printed(4.84), "4.84");
    if (numericC.ThreadOnly()) {
      std::string other;
      std::thread([&] { other = Printed(4.84); }).join();
      EXPECT_EQ(other, "4,84");
    }
  }
  EXPECT_EQ(Printed(4.84), "4,84");
}

}  // namespace
}  // namespace tabulon
