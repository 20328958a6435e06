#include "core/scan/scan_paths.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fs/path_text.h"

namespace tabulon {
namespace {

struct PathCase {
  std::string typed;         // the folder as typed
  std::string root;          // after normalising
  std::string prefix;
  std::string sub;           // its subfolder "sub" joined
  std::string ownLabel;      // label of the root's own pictures
  std::string subLabel;
};

void RunCases(const std::vector<PathCase>& cases) {
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string root = NormalizeScanRoot(c.typed);
    EXPECT_EQ(root, c.root);
    std::string prefix = ScanRootPrefix(root);
    EXPECT_EQ(prefix, c.prefix);
    std::string sub = JoinPath(root, "sub");
    EXPECT_EQ(sub, c.sub);
    EXPECT_EQ(FolderLabel(root, prefix), c.ownLabel);
    EXPECT_EQ(FolderLabel(sub, prefix), c.subLabel);
  }
}

#ifndef _WIN32
TEST(ScanPathsTest, RootPrefixJoinAndLabels) {
  const std::vector<PathCase> cases = {
      {"/photos/order1", "/photos/order1", "/photos/", "/photos/order1/sub", "order1",
       "order1/sub"},
      {"/photos/order1/", "/photos/order1", "/photos/", "/photos/order1/sub", "order1",
       "order1/sub"},
      {"/", "/", "/", "/sub", "", "sub"},
      {"//", "/", "/", "/sub", "", "sub"},
      {"/photos", "/photos", "/", "/photos/sub", "photos", "photos/sub"},
      {"order1", "order1", "", "order1/sub", "order1", "order1/sub"},
      {"a/order1", "a/order1", "a/", "a/order1/sub", "order1", "order1/sub"},
  };
  RunCases(cases);
}
#endif

#ifdef _WIN32
// The Windows version of Tabulon joins and labels with backslashes and takes
// either separator as typed; a drive's root keeps its separator.
TEST(ScanPathsTest, WindowsSeparatorsAndDriveRoots) {
  RunCases({
      {"D:\\photos\\order1", "D:\\photos\\order1", "D:\\photos\\", "D:\\photos\\order1\\sub",
       "order1", "order1\\sub"},
      {"D:\\photos\\order1\\", "D:\\photos\\order1", "D:\\photos\\", "D:\\photos\\order1\\sub",
       "order1", "order1\\sub"},
      {"D:/photos/order1/", "D:/photos/order1", "D:/photos/", "D:/photos/order1\\sub", "order1",
       "order1\\sub"},
      {"D:\\", "D:\\", "D:\\", "D:\\sub", "", "sub"},
      {"D:\\\\", "D:\\", "D:\\", "D:\\sub", "", "sub"},
      {"D:", "D:", "", "D:\\sub", "D:", "D:\\sub"},
      {"\\\\server\\share\\order1", "\\\\server\\share\\order1", "\\\\server\\share\\",
       "\\\\server\\share\\order1\\sub", "order1", "order1\\sub"},
      // A share itself is labelled with its name, never an empty text.
      {"\\\\server\\orders", "\\\\server\\orders", "\\\\server\\", "\\\\server\\orders\\sub",
       "orders", "orders\\sub"},
      {"\\\\server\\orders\\", "\\\\server\\orders", "\\\\server\\", "\\\\server\\orders\\sub",
       "orders", "orders\\sub"},
      {"//server/orders/", "//server/orders", "//server/", "//server/orders\\sub", "orders",
       "orders\\sub"},
      // The extended forms of long paths.
      {"\\\\?\\D:\\photos\\order1\\", "\\\\?\\D:\\photos\\order1", "\\\\?\\D:\\photos\\",
       "\\\\?\\D:\\photos\\order1\\sub", "order1", "order1\\sub"},
      {"\\\\?\\D:\\", "\\\\?\\D:\\", "\\\\?\\D:\\", "\\\\?\\D:\\sub", "", "sub"},
      {"\\\\?\\UNC\\server\\orders\\", "\\\\?\\UNC\\server\\orders", "\\\\?\\UNC\\server\\",
       "\\\\?\\UNC\\server\\orders\\sub", "orders", "orders\\sub"},
  });
}
#endif

TEST(ScanPathsTest, OnlyTheLeadingPrefixIsRemoved) {
  // The prefix occurs again deeper in the tree: that part of the label stays.
  EXPECT_EQ(FolderLabel("/a/x/a/y", "/a/"), "x/a/y");
  EXPECT_EQ(FolderLabel("/p/order/p/order", "/p/"), "order/p/order");
}

}  // namespace
}  // namespace tabulon
