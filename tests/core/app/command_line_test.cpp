#include "core/app/command_line.h"
#include "core/fs/path_text.h"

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
#ifndef _WIN32
      // Paths are bytes here; on Windows they are UTF-8 text, which these are not.
      {{"tabulon", "/gbk-\xD5\xD5\xC6\xAC"}, "/gbk-\xD5\xD5\xC6\xAC"},  // bytes kept
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(PathText(StartFolderFromArguments(c.args)), c.expected);
  }
}

}  // namespace
}  // namespace tabulon
