#include "core/customers/customer_prices.h"

#include <chrono>

#include <gtest/gtest.h>

#include <string>

#include "core/fs/atomic_file.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

struct LookupCase {
  const char* what;
  const char* name;
  std::optional<std::string> price;
};

class CustomerPricesLookup : public testing::TestWithParam<LookupCase> {};

// Names compare exactly; the first of equal names counts, as in the file.
TEST_P(CustomerPricesLookup, FindsTheFirstCustomerOfTheName) {
  const std::vector<CustomerRecord> records = {
      {"张三", "30"}, {"李四", "45"}, {"李四 ", "46"}, {"李四", "7"}, {"", "1"}, {"王五", ""}, {"a", "2"}};
  const CustomerPrices prices(FileVersion{}, records);
  EXPECT_EQ(prices.size(), records.size());
  EXPECT_EQ(prices.Find(GetParam().name), GetParam().price);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomerPricesLookup,
    testing::Values(LookupCase{"first", "张三", "30"}, LookupCase{"firstOfEqualNames", "李四", "45"},
                    LookupCase{"trailingBlankIsAnotherName", "李四 ", "46"}, LookupCase{"emptyName", "", "1"},
                    LookupCase{"emptyPrice", "王五", ""}, LookupCase{"caseSensitive", "A", std::nullopt},
                    LookupCase{"prefixOnly", "李", std::nullopt}, LookupCase{"absent", "赵六", std::nullopt}),
    [](const testing::TestParamInfo<LookupCase>& c) { return std::string(c.param.what); });

// Many customers: every name finds its own price (entries sorted by hash keep
// each name's first record).
TEST(CustomerPrices, LargeListFindsEveryName) {
  std::vector<CustomerRecord> records;
  constexpr int kCustomers = 50000;
  for (int i = 0; i < kCustomers; ++i) records.push_back({"客户" + std::to_string(i), std::to_string(i % 977)});
  records.push_back({"客户123", "later"});
  const CustomerPrices prices(FileVersion{}, records);
  for (int i = 0; i < kCustomers; ++i) ASSERT_EQ(prices.Find("客户" + std::to_string(i)), std::to_string(i % 977)) << i;
  EXPECT_EQ(prices.Find("客户" + std::to_string(kCustomers)), std::nullopt);
}

TEST(CustomerPrices, ReadFromTheFileWithItsVersion) {
  test::TempDir dir;
  const auto file = dir / "CustomInfo.dat";
  EXPECT_EQ(ReadCustomerPrices(file).size(), 0u);
  EXPECT_FALSE(ReadCustomerPrices(file).version().exists);
  test::WriteBytes(file, "A\r\n1\r\nB\r\n2\r\n");
  const CustomerPrices prices = ReadCustomerPrices(file);
  EXPECT_EQ(prices.Find("B"), "2");
  EXPECT_EQ(prices.version(), FileVersionOf(file));
}

// A list replaced by another of the same size with the same modification time
// (as a rename puts a new file in place within one tick of the clock) is
// another version; so is one rewritten in place to another size.
TEST(FileVersion, TellsReplacedAndRewrittenFilesApart) {
  test::TempDir dir;
  const auto file = dir / "CustomInfo.dat";
  test::WriteBytes(file, "A\r\n1\r\n");
  // A whole second, which every file system and run-time library sets exactly.
  const auto modified =
      std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(file));
  std::filesystem::last_write_time(file, modified);
  const FileVersion first = FileVersionOf(file);
  ASSERT_TRUE(first.exists);
  EXPECT_EQ(FileVersionOf(file), first);  // looked at again, unchanged

  ASSERT_TRUE(WriteFileAtomically(file, "A\r\n2\r\n"));
  std::filesystem::last_write_time(file, modified);
  const FileVersion replaced = FileVersionOf(file);
  EXPECT_EQ(replaced.size, first.size);
  EXPECT_EQ(replaced.modifiedNs, first.modifiedNs);
  EXPECT_NE(replaced, first);

  test::WriteBytes(file, "A\r\n22\r\n");
  EXPECT_NE(FileVersionOf(file), replaced);
  std::filesystem::remove(file);
  EXPECT_EQ(FileVersionOf(file), FileVersion{});
}

}  // namespace
}  // namespace tabulon
