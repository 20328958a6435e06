// The last component of a path's text: folder labels in the window program.
#include "core/fs/path_text.h"

#include <gtest/gtest.h>

namespace tabulon {
namespace {

struct ComponentCase {
  const char* path;
  const char* expected;
};

void ExpectComponents(std::initializer_list<ComponentCase> cases) {
  for (const ComponentCase& c : cases)
    EXPECT_EQ(LastPathComponent(c.path), c.expected) << "path: " << c.path;
}

TEST(PathTextTest, LastComponentOfEveryShapeOfPath) {
  ExpectComponents({
      {"", ""},
      {"照片.jpg", "照片.jpg"},
      {"/", ""},
      {"/订单", "订单"},
      {"/home/店/订单/", "订单"},
      {"a/b//", "b"},
  });
#ifdef _WIN32
  ExpectComponents({
      {"C:\\", ""},
      {"C:", ""},
      {"C:\\订单\\二月", "二月"},
      {"C:\\订单/二月\\", "二月"},
      {"D:/照片", "照片"},
      {"\\\\server\\share", "share"},
      {"\\\\server\\share\\订单", "订单"},
  });
#else
  // A backslash is a character of a name here.
  ExpectComponents({{"/home/a\\b", "a\\b"}});
#endif
}

}  // namespace
}  // namespace tabulon
