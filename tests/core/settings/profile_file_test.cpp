#include "core/settings/profile_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/text/gb18030.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(ProfileFileTest, ReadsValuesByThePrivateProfileRules) {
  TempDir dir;
  auto path = dir / "Config.dat";
  WriteBytes(path, Utf8ToGb18030(
                       "; a comment\r\n"
                       "[Other]\r\nAlertPix=1\r\n"
                       "[SETTING]\r\n"
                       "alertpix =  300  \r\n"
                       "PrintTile=\"  quoted title \"\r\n"
                       "PrintName=\"only one\r\n"
                       "dw=英寸(inch)\r\n"
                       "blMoney=\r\n"
                       "blWidth=12ab\r\n"
                       "blHeight=abc\r\n"
                       "eq=a=b\r\n"
                       "long=" + std::string(300, 'x') + "\r\n"
                       "cjk=" + std::string(100, 'y') + std::string("面积面积面积面积面积面积面积面积面积面积") + std::string(170, 'z') + "\n"));
  ProfileFile f(path);
  EXPECT_EQ(f.GetString("Setting", "AlertPix", "254"), "300");
  EXPECT_EQ(f.GetString("setting", "PrintTile", ""), "  quoted title ");
  EXPECT_EQ(f.GetString("Setting", "PrintName", ""), "\"only one");
  EXPECT_EQ(f.GetString("Setting", "dw", "厘米(cm)"), "英寸(inch)");
  EXPECT_EQ(f.GetString("Setting", "missing", "dflt"), "dflt");
  EXPECT_EQ(f.GetString("Setting", "eq", ""), "a=b");
  EXPECT_EQ(f.GetString("Setting", "long", "").size(), 259u);
  std::string cjk = f.GetString("Setting", "cjk", "");
  EXPECT_EQ(cjk.size(), 100u + 10u * 2 * 3 + 139u);  // 259 characters, none split
  EXPECT_EQ(f.GetInt("Setting", "AlertPix", 254), 300);
  EXPECT_EQ(f.GetInt("Setting", "blMoney", 90), 90);  // empty value: default
  EXPECT_EQ(f.GetInt("Setting", "blWidth", 90), 12);
  EXPECT_EQ(f.GetInt("Setting", "blHeight", 90), 0);
  EXPECT_EQ(f.GetInt("Setting", "nokey", 7), 7);
  EXPECT_EQ(f.GetInt("NoSection", "AlertPix", 5), 5);
}

TEST(ProfileFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  TempDir dir;
  auto path = dir / "Config.dat";
  ProfileFile f(path);
  EXPECT_EQ(f.GetInt("Setting", "blMoney", 90), 90);
  ASSERT_TRUE(f.Write("Setting", {{"blMoney", "0"}, {"dw", "米(m)"}}));
  EXPECT_EQ(ReadBytes(path), Utf8ToGb18030("[Setting]\r\nblMoney=0\r\ndw=米(m)\r\n"));
  EXPECT_EQ(f.GetInt("Setting", "blMoney", 90), 0);
}

TEST(ProfileFileTest, WritingKeepsEveryOtherLineAndOrder) {
  TempDir dir;
  auto path = dir / "Config.dat";
  WriteBytes(path,
             "; keep me\r\n[Setting]\r\nBLMONEY=90\r\nother=1\r\n\r\n[Next]\r\nx=1\r\n");
  ProfileFile f(path);
  ASSERT_TRUE(f.Write("setting", {{"blMoney", "0"}, {"blNum", "45"}}));
  ASSERT_TRUE(f.WriteString("Fresh", "k", "v"));
  EXPECT_EQ(ReadBytes(path),
            "; keep me\r\n[Setting]\r\nblMoney=0\r\nother=1\r\nblNum=45\r\n\r\n[Next]\r\nx=1\r\n"
            "[Fresh]\r\nk=v\r\n");
}

TEST(ProfileFileTest, FailedWriteChangesNothingAndSaysWhy) {
  TempDir dir;
  auto path = dir / "Config.dat";
  // The profile's name is taken by a folder: the replace cannot succeed.
  std::filesystem::create_directory(path);
  ProfileFile f(path);
  Status s = f.WriteString("Setting", "blMoney", "0");
  EXPECT_FALSE(s);
  EXPECT_FALSE(s.message.empty());
  EXPECT_EQ(f.GetInt("Setting", "blMoney", 90), 90);
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

// Two processes write different keys many times at once; neither loses the other's.
TEST(ProfileFileTest, TwoWritersKeepEachOthersKeys) {
  TempDir dir;
  auto path = dir / "Config.dat";
  constexpr int kRounds = 200;
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ProfileFile f(path);
    for (int i = 0; i < kRounds; ++i)
      if (!f.WriteString("Setting", "child" + std::to_string(i), "1")) ::_exit(1);
    ::_exit(0);
  }
  ProfileFile f(path);
  for (int i = 0; i < kRounds; ++i)
    ASSERT_TRUE(f.WriteString("Setting", "parent" + std::to_string(i), "1"));
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  f.Reload();
  for (int i = 0; i < kRounds; ++i) {
    EXPECT_EQ(f.GetInt("Setting", "child" + std::to_string(i), 0), 1) << i;
    EXPECT_EQ(f.GetInt("Setting", "parent" + std::to_string(i), 0), 1) << i;
  }
}

}  // namespace
}  // namespace tabulon
