#include "core/text/atomic_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tabulon {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(AtomicFileTest, ReplacesContentAndLeavesNoTemporaryFile) {
  TempDir dir;
  auto file = dir / "out.txt";
  WriteBytes(file, "old content that is longer");
  ASSERT_TRUE(WriteFileAtomically(file, "new"));
  EXPECT_EQ(ReadBytes(file), "new");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// The rename fails after the temporary file was written (the target is a
// folder); this also works for root, whom file modes do not stop.
TEST(AtomicFileTest, FailedRenameKeepsTheTargetAndRemovesTheTemporaryFile) {
  TempDir dir;
  auto target = dir / "target";
  std::filesystem::create_directory(target);
  WriteBytes(target / "inside", "old");
  Status s = WriteFileAtomically(target, "new");
  EXPECT_FALSE(s);
  EXPECT_NE(s.message.find("target"), std::string::npos);
  EXPECT_EQ(ReadBytes(target / "inside"), "old");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(AtomicFileTest, MissingFolderFailsWithMessage) {
  TempDir dir;
  Status s = WriteFileAtomically(dir / "no/such/out.txt", "x");
  EXPECT_FALSE(s);
  EXPECT_NE(s.message.find("out.txt"), std::string::npos);
}

}  // namespace
}  // namespace tabulon
