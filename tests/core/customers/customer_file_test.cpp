#include "core/customers/customer_file.h"

#include <gtest/gtest.h>

#include "core/text/gb18030.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

TEST(CustomerFileTest, LineRule) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<CustomerRecord> expected;
  } cases[] = {
      {"pairs with CR LF", Utf8ToGb18030("张三\r\n30.00\r\n李四\r\n45\r\n"),
       {{"张三", "30.00"}, {"李四", "45"}}},
      {"blanks belong to the name", " A B \r\n1\r\n", {{" A B ", "1"}}},
      {"several CRs before LF dropped", "A\r\r\n2\n", {{"A", "2"}}},
      {"odd line count ends with empty price", "A\r\n1\r\nB\r\n", {{"A", "1"}, {"B", ""}}},
      {"no final line end", "A\r\n1", {{"A", "1"}}},
      {"empty lines are names and prices", "\r\n\r\n", {{"", ""}}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = ParseCustomerList(c.bytes);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, c.expected[i].name);
      EXPECT_EQ(got[i].price, c.expected[i].price);
    }
  }
}

TEST(CustomerFileTest, MissingFileIsEmptyList) {
  test::TempDir dir;
  EXPECT_TRUE(ReadCustomerFile(dir / "CustomInfo.dat").empty());
}

}  // namespace
}  // namespace tabulon
