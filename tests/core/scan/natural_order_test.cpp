#include "core/scan/natural_order.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tabulon {
namespace {

// Each list is in the expected order; sorting any shuffle of it must restore it.
TEST(NaturalOrderTest, SortsLikeFileManagers) {
  const std::vector<std::vector<std::string>> lists = {
      {"IMG_1.jpg", "img_2.jpg", "IMG_10.jpg", "img_11.jpg", "IMG_100.jpg"},
      {"a", "A1", "a2", "a10", "B", "b1"},
      // Equal by value and case: byte order decides, so the order is total.
      {"007.jpg", "07.jpg", "7.jpg", "8.jpg"},
      {"A.jpg", "a.jpg", "b.jpg"},
      // Digits sort before letters and after "-", whatever the digit.
      {"x-", "x0", "x9", "x10", "x_"},
      // Numbers longer than any integer type.
      {"p99999999999999999999998", "p99999999999999999999999", "p100000000000000000000000"},
      {"photo", "photo 2", "photo2", "photo2a", "photo10"},
      // Bytes beyond ASCII after ASCII; invalid UTF-8 is just bytes.
      {"z.jpg", "\xe7\x85\xa7\xe7\x89\x87.jpg", "\xff.jpg"},
  };
  std::mt19937 random(42);
  for (const auto& expected : lists) {
    SCOPED_TRACE(expected.front());
    for (int round = 0; round < 20; ++round) {
      std::vector<std::string> names = expected;
      std::shuffle(names.begin(), names.end(), random);
      std::sort(names.begin(), names.end(),
                [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
      ASSERT_EQ(names, expected);
    }
  }
}

// std::sort needs a strict weak order: a broken one gives undefined results.
TEST(NaturalOrderTest, IsAStrictTotalOrder) {
  const std::vector<std::string> names = {
      "",  "0", "00", "1", "01", "a", "A", "a0", "a00", "a1", "a01", "A1", "a1b", "a01b",
      "a10", "a9", "a:", "a/", "ab", "aB", "b", "9z", "10", "z9", "\xff", "1a1", "1a01"};
  for (const std::string& a : names) {
    EXPECT_FALSE(NaturalLess(a, a)) << a;
    for (const std::string& b : names) {
      if (a != b) {
        EXPECT_NE(NaturalLess(a, b), NaturalLess(b, a)) << a << " / " << b;
      }
      for (const std::string& c : names) {
        if (NaturalLess(a, b) && NaturalLess(b, c)) {
          EXPECT_TRUE(NaturalLess(a, c)) << a << " < " << b << " < " << c;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tabulon
