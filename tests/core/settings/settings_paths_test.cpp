// Config.dat and CustomInfo.dat in folders named outside the ANSI code pages of
// Windows and deeper than its path limit, where a user's profile or a portable
// copy of the program may well sit.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/customers/customer_file.h"
#include "core/fs/path_text.h"
#include "core/settings/profile_file.h"
#include "core/settings/settings_dir.h"
#include "support/long_path.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using test::Reachable;
using test::TempDir;

struct FolderCase {
  const char* what;
  fs::path folder;
};

TEST(SettingsPathsTest, SettingsAndCustomerListLiveInAnyFolder) {
  TempDir dir;
  const fs::path deep = test::MakeDeepFolder(dir / "深层", "客户资料二零二四年十二月照片", 300);
  ASSERT_FALSE(deep.empty());
  const std::vector<FolderCase> cases = {
      {"Chinese with a blank", dir / "图片 尺寸统计"},
      {"kana and an emoji", dir / "カナ😀"},
      {"deeper than 260 characters", deep},
  };
  const std::vector<CustomerRecord> customers = {{"王先生", "35.00"}, {"カナ😀", "12.50"}};
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(Reachable(c.folder));
    const fs::path config = c.folder / kConfigFileName;
    {
      ProfileFile profile(config);
      Status written = profile.Write("Setting", {{"dw", "米(m)"}, {"mj", "3"}});
      ASSERT_TRUE(written) << written.message;
    }
    ProfileFile again(config);
    EXPECT_EQ(again.GetString("Setting", "dw", ""), "米(m)");
    EXPECT_EQ(again.GetInt("Setting", "mj", 0), 3);

    const fs::path list = c.folder / kCustomerFileName;
    Status written = WriteCustomerFile(list, customers);
    ASSERT_TRUE(written) << written.message;
    std::vector<CustomerRecord> read;
    Status loaded = LoadCustomerFile(list, read);
    ASSERT_TRUE(loaded) << loaded.message;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].name, "カナ😀");
    // The export copy of the list, named by the user.
    const fs::path copy = c.folder / PathFromText("客户 备份😀.bak");
    CustomerCopyResult copied = CopyCustomerFile(list, copy);
    ASSERT_TRUE(copied) << copied.status.message;
    EXPECT_EQ(ReadCustomerFile(copy).size(), 2u);
  }
  test::RemoveDeepTree(dir / "深层");
}

// The settings folder named by TABULON_CONFIG_DIR in Chinese is made and used.
TEST(SettingsPathsTest, SettingsFolderFromTheEnvironmentKeepsItsName) {
  TempDir dir;
  const fs::path folder = dir / "设置 王小明";
#ifdef _WIN32
  ASSERT_EQ(::_wputenv_s(L"TABULON_CONFIG_DIR", folder.c_str()), 0);
#else
  ASSERT_EQ(::setenv("TABULON_CONFIG_DIR", folder.c_str(), 1), 0);
#endif
  const fs::path settings = SettingsDir(dir.path());
#ifdef _WIN32
  ::_wputenv_s(L"TABULON_CONFIG_DIR", L"");
#else
  ::unsetenv("TABULON_CONFIG_DIR");
#endif
  EXPECT_EQ(PathText(settings), PathText(folder));
  EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
}  // namespace tabulon
