#include "core/app/home_page.h"
#include "core/app/install_layout.h"
#include "core/settings/settings_dir.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdlib>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace tabulon {
namespace {

namespace fs = std::filesystem;

const InstallLayout kLayout{"bin", "share/doc/tabulon",
                            "share/applications/org.example.Test.desktop"};

// An absolute path of the table on this platform: Windows gives it a drive.
fs::path Absolute(const char* text) {
#ifdef _WIN32
  if (text[0] == '/') return fs::path(std::string("C:") + text);
#endif
  return fs::path(text);
}

void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  test::WriteBytes(file, "x");
}

TEST(InstallLayoutTest, PrefixIsTheFolderAboveTheBinFolder) {
  const InstallLayout nested{"lib/tabulon/bin", "share/doc/tabulon", ""};
  const struct {
    const char* exeDir;
    const InstallLayout& layout;
    const char* prefix;
  } cases[] = {
      {"/usr/bin", kLayout, "/usr"},
      {"/usr/bin/", kLayout, "/usr"},
      {"/opt/tabulon/bin", kLayout, "/opt/tabulon"},
      {"/bin", kLayout, "/"},
      {"/home/u/src/tabulon/build/bin", kLayout, "/home/u/src/tabulon/build"},
      {"/opt/x/lib/tabulon/bin", nested, "/opt/x"},
      {"/opt/x/lib/other/bin", nested, ""},
      {"/usr/sbin", kLayout, ""},
      {"/usr/bin/tools", kLayout, ""},
      {"/", kLayout, ""},
      {"bin", kLayout, ""},  // not an absolute folder
      {"", kLayout, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exeDir);
    EXPECT_EQ(InstallPrefix(Absolute(c.exeDir), c.layout), Absolute(c.prefix));
  }
  EXPECT_EQ(InstallPrefix(Absolute("/usr/bin"), {Absolute("/usr/bin"), "", ""}), fs::path());
  EXPECT_EQ(InstallPrefix(Absolute("/usr/bin"), {"../bin", "", ""}), fs::path());
  EXPECT_EQ(InstallPrefix(Absolute("/usr/bin"), {"", "", ""}), fs::path());
}

TEST(InstallLayoutTest, InstalledCopyHasOurDesktopEntryUnderItsPrefix) {
  test::TempDir tmp;
  const fs::path prefix = tmp / "usr";
  fs::create_directories(prefix / "bin");
  EXPECT_FALSE(IsInstalledCopy(prefix / "bin", kLayout));  // a build or portable folder
  Touch(prefix / "share/applications/other.desktop");
  EXPECT_FALSE(IsInstalledCopy(prefix / "bin", kLayout));
  fs::create_directories(prefix / kLayout.desktopEntry);  // a folder of that name is not it
  EXPECT_FALSE(IsInstalledCopy(prefix / "bin", kLayout));
  fs::remove(prefix / kLayout.desktopEntry);
  Touch(prefix / kLayout.desktopEntry);
  EXPECT_TRUE(IsInstalledCopy(prefix / "bin", kLayout));
  fs::create_directories(prefix / "libexec");
  EXPECT_FALSE(IsInstalledCopy(prefix / "libexec", kLayout));
}

TEST(HomePageTest, IsTheReadmeInTheDocFolderOfThePrefix) {
  test::TempDir tmp;
  // An install into a prefix, and a build folder, which mirrors the doc folder.
  for (const char* root : {"usr", "build"}) {
    SCOPED_TRACE(root);
    const fs::path prefix = tmp / root;
    fs::create_directories(prefix / "bin");
    EXPECT_EQ(HomePagePath(prefix / "bin", kLayout), fs::path());
    Touch(prefix / "bin/README.md");  // not where the layout puts it
    EXPECT_EQ(HomePagePath(prefix / "bin", kLayout), fs::path());
    Touch(prefix / "share/doc/tabulon/README.md");
    EXPECT_EQ(HomePagePath(prefix / "bin", kLayout), prefix / "share/doc/tabulon/README.md");
    EXPECT_EQ(HomePagePath(prefix / "share", kLayout), fs::path());
  }
  // A doc folder given as an absolute path is taken as it is.
  Touch(tmp / "docs/README.md");
  EXPECT_EQ(HomePagePath(tmp / "usr/bin", {"bin", tmp / "docs", ""}), tmp / "docs/README.md");
  // A folder named README.md is not a page.
  fs::create_directories(tmp / "opt/share/doc/tabulon/README.md");
  fs::create_directories(tmp / "opt/bin");
  EXPECT_EQ(HomePagePath(tmp / "opt/bin", kLayout), fs::path());
}

TEST(HomePageTest, DefaultLayoutMatchesTheBuildFolder) {
  // The build copies the README to where the program looks for it; the test
  // executables sit in the build's bin folder beside the programs.
  const fs::path page = HomePagePath(ExecutableDir(), DefaultInstallLayout());
  ASSERT_FALSE(page.empty());
  const char* source = std::getenv("TABULON_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(test::ReadBytes(page), test::ReadBytes(fs::path(source) / "README.md"));
}

// Sets or clears an environment variable for one scope.
class EnvGuard {
 public:
  EnvGuard(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(name, value);
  }
  ~EnvGuard() { Set(name_, old_); }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  static void Set(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
    ::_putenv_s(name, value ? value->c_str() : "");  // an empty value removes it
#else
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
#endif
  }

  const char* name_;
  std::optional<std::string> old_;
};

TEST(SettingsDirTest, InstalledCopyKeepsSettingsInTheUsersConfigFolder) {
  test::TempDir tmp;
  EnvGuard noOverride("TABULON_CONFIG_DIR", std::nullopt);
#ifdef _WIN32
  EnvGuard appData("APPDATA", (tmp / "config").string());
  const fs::path userDir = tmp / "config/Tabulon";
#else
  EnvGuard xdg("XDG_CONFIG_HOME", (tmp / "config").string());
  const fs::path userDir = tmp / "config/tabulon";
#endif

  const fs::path portable = tmp / "portable";  // a copied folder, not ending in bin
  const fs::path build = tmp / "build/bin";    // a build: bin, but no desktop entry
  const fs::path installed = tmp / "usr/bin";  // writable, as /usr/bin is for root
  for (const fs::path& dir : {portable, build, installed}) fs::create_directories(dir);
  Touch(tmp / "usr" / kLayout.desktopEntry);

  EXPECT_EQ(SettingsDir(portable, kLayout), portable);
  EXPECT_EQ(SettingsDir(build, kLayout), build);
  EXPECT_EQ(SettingsDir(installed, kLayout), userDir);
  EXPECT_TRUE(fs::is_directory(userDir));

#ifndef _WIN32
  // Without XDG_CONFIG_HOME: ~/.config/tabulon.
  {
    EnvGuard noXdg("XDG_CONFIG_HOME", std::nullopt);
    EnvGuard home("HOME", (tmp / "home").string());
    EXPECT_EQ(SettingsDir(installed, kLayout), tmp / "home/.config/tabulon");
  }
#endif
  // TABULON_CONFIG_DIR wins over everything.
  {
    EnvGuard override("TABULON_CONFIG_DIR", (tmp / "override").string());
    EXPECT_EQ(SettingsDir(portable, kLayout), tmp / "override");
    EXPECT_EQ(SettingsDir(installed, kLayout), tmp / "override");
  }
  // A portable folder that cannot be written falls back to the user's folder
  // (root may write anywhere, so this only holds for other users).
#ifndef _WIN32
  if (::geteuid() != 0) {
    fs::permissions(portable, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(SettingsDir(portable, kLayout), userDir);
  }
#endif
}

}  // namespace
}  // namespace tabulon
