#include "core/scan/scan_paths.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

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

TEST(ScanPathsTest, OnlyTheLeadingPrefixIsRemoved) {
  // The prefix occurs again deeper in the tree: that part of the label stays.
  EXPECT_EQ(FolderLabel("/a/x/a/y", "/a/"), "x/a/y");
  EXPECT_EQ(FolderLabel("/p/order/p/order", "/p/"), "order/p/order");
}

}  // namespace
}  // namespace tabulon
