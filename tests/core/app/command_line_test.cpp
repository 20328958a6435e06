#include "core/app/command_line.h"

#include <gtest/gtest.h>

namespace tabulon {
namespace {

TEST(CommandLineTest, StartFolderIsTheFirstArgumentThatIsNotASwitch) {
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"tabulon"}, ""},
      {{"tabulon", "/srv/photos/客户 A"}, "/srv/photos/客户 A"},
      {{"tabulon", "-x"}, ""},
      {{"tabulon", "--verbose", "photos"}, "photos"},
      {{"tabulon", "/first", "/second"}, "/first"},
      {{"tabulon", "", "/after-empty"}, "/after-empty"},
      {{"tabulon", "/gbk-\xD5\xD5\xC6\xAC"}, "/gbk-\xD5\xD5\xC6\xAC"},  // bytes kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(StartFolderFromArguments(c.args).native(), c.expected);
  }
}

}  // namespace
}  // namespace tabulon
