#include "core/settings/profile_file.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "core/text/gb18030.h"
#include "support/temp_dir.h"
#ifndef _WIN32
#include "support/lock_holder.h"
#include "support/unprivileged.h"
#endif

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
#ifndef _WIN32
// Processes, file modes and links as POSIX systems have them; the Windows tests follow.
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
#endif

// Lines that are not written keep their bytes: 0x80 (the euro sign in the code
// page the Windows version writes) and bytes that are no text at all.
TEST(ProfileFileTest, LinesNotWrittenKeepTheirBytes) {
  TempDir dir;
  auto path = dir / "Config.dat";
  const std::string before =
      "; \x80 and \xFF\xFE\r\n"
      "[Setting]\r\n"
      "PrintTile=\x80" "100\r\n"
      "PrintName=\xFF\x81\r\n"
      "blMoney=90\n"
      "last=1";
  WriteBytes(path, before);
  ProfileFile f(path);
  EXPECT_EQ(f.GetString("Setting", "PrintTile", ""), "€100");
  ASSERT_TRUE(f.WriteString("Setting", "blMoney", "0"));
  ASSERT_TRUE(f.WriteString("Setting", "blNum", "45"));
  EXPECT_EQ(ReadBytes(path),
            "; \x80 and \xFF\xFE\r\n"
            "[Setting]\r\n"
            "PrintTile=\x80" "100\r\n"
            "PrintName=\xFF\x81\r\n"
            "blMoney=0\n"
            "last=1\r\n"
            "blNum=45\r\n");
}

// A UTF-8 byte order mark or CR-only line ends hid every setting, and the next
// write added a second [Setting] section.
TEST(ProfileFileTest, ByteOrderMarkAndCrLineEndsAreRead) {
  const struct {
    const char* name;
    std::string before;
    std::string after;  // once blNum=45 is written
  } cases[] = {
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF[Setting]\r\ndw=米(m)\r\nblMoney=0\r\n",
       "\xEF\xBB\xBF[Setting]\r\ndw=米(m)\r\nblMoney=0\r\nblNum=45\r\n"},
      {"CR line ends", Utf8ToGb18030("[Setting]\rdw=米(m)\rblMoney=0\r"),
       Utf8ToGb18030("[Setting]\rdw=米(m)\rblMoney=0\rblNum=45\r\n")},
      {"LF line ends", Utf8ToGb18030("[Setting]\ndw=米(m)\nblMoney=0\n"),
       Utf8ToGb18030("[Setting]\ndw=米(m)\nblMoney=0\nblNum=45\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto path = dir / "Config.dat";
    WriteBytes(path, c.before);
    ProfileFile f(path);
    EXPECT_EQ(f.GetString("Setting", "dw", "厘米(cm)"), "米(m)");
    EXPECT_EQ(f.GetInt("Setting", "blMoney", 90), 0);
    ASSERT_TRUE(f.WriteString("Setting", "blNum", "45"));
    EXPECT_EQ(ReadBytes(path), c.after);
  }
}

// A value pasted with line breaks stays one line: no key of it wins at the next start.
TEST(ProfileFileTest, LineBreaksInAValueAreWrittenAsBlanks) {
  TempDir dir;
  auto path = dir / "Config.dat";
  ProfileFile f(path);
  ASSERT_TRUE(f.WriteString("Setting", "PrintTile", "Title\r\n[Setting]\r\ndw=英寸(inch)\rx\ny"));
  ProfileFile again(path);
  EXPECT_EQ(again.GetString("Setting", "dw", "厘米(cm)"), "厘米(cm)");
  EXPECT_EQ(again.GetString("Setting", "PrintTile", ""), "Title  [Setting]  dw=英寸(inch) x y");
  EXPECT_EQ(ReadBytes(path),
            Utf8ToGb18030("[Setting]\r\nPrintTile=Title  [Setting]  dw=英寸(inch) x y\r\n"));
}

// A settings file larger than a settings file can be is unreadable: its keys
// read as defaults without its gigabytes being read, and a write fails and
// keeps it (a sparse file stays sparse, a real one keeps its bytes).
#ifndef _WIN32
// Processes, file modes and links as POSIX systems have them; the Windows tests follow.
TEST(ProfileFileTest, OversizedFileIsUnreadableAndNeverWrittenBack) {
  const struct {
    const char* what;
    std::uint64_t size;
    bool readable;
  } cases[] = {
      {"at the cap", ProfileFile::kMaxFileBytes, true},
      {"one byte more", ProfileFile::kMaxFileBytes + 1, false},
      {"sparse 3 GB", 3ull << 30, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto path = dir / "Config.dat";
    const std::string head = "[Setting]\r\nblMoney=7\r\n";
    WriteBytes(path, head);
    std::filesystem::resize_file(path, c.size);  // the rest: NUL bytes, a hole
    ProfileFile f(path);
    EXPECT_EQ(f.GetInt("Setting", "blMoney", 90), c.readable ? 7 : 90);
    const Status s = f.WriteString("Setting", "blNum", "45");
    EXPECT_EQ(static_cast<bool>(s), c.readable) << s.message;
    if (c.readable) continue;
    EXPECT_NE(s.message.find("Config.dat"), std::string::npos) << s.message;
    EXPECT_EQ(std::filesystem::file_size(path), c.size);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_LT(static_cast<std::uint64_t>(st.st_blocks) * 512, 1u << 20) << "still sparse";
  }
}
#endif

// An existing file that cannot be read is not replaced by one of the few keys
// written (as a user whom the file's mode stops; root reads anything).
#ifndef _WIN32
// Processes, file modes and links as POSIX systems have them; the Windows tests follow.
TEST(ProfileFileTest, UnreadableFileFailsTheWriteAndIsKept) {
  TempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0777));
  auto path = dir / "Config.dat";
  const std::string before = Utf8ToGb18030(
      "[Setting]\r\nblMoney=0\r\ndw=米(m)\r\nPrintTile=影楼\r\nAlertPix=300\r\n");
  WriteBytes(path, before);
  std::filesystem::permissions(path, std::filesystem::perms(0600));
  int result = test::RunUnprivileged([&] {
    ProfileFile f(path);
    Status s = f.WriteString("Setting", "blNum", "45");
    return !s && s.message.find("Config.dat") != std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
}
#endif

// Another program keeps the lock: the write gives up after its deadline with an
// error and changes nothing; once the lock is free, writing works again.
#ifndef _WIN32
// Processes, file modes and links as POSIX systems have them; the Windows tests follow.
TEST(ProfileFileTest, LockHeldElsewhereFailsTheWriteInsteadOfWaiting) {
  TempDir dir;
  auto path = dir / "Config.dat";
  WriteBytes(path, "[Setting]\r\nblMoney=0\r\n");
  test::LockHolder holder(dir / ".Config.dat.lock");
  ASSERT_TRUE(holder.holding());

  ProfileFile f(path);
  Status s = f.WriteString("Setting", "blNum", "45");
  EXPECT_FALSE(s);
  EXPECT_NE(s.message.find("Config.dat"), std::string::npos);
  EXPECT_EQ(ReadBytes(path), "[Setting]\r\nblMoney=0\r\n");

  ASSERT_TRUE(holder.Release());
  EXPECT_TRUE(f.WriteString("Setting", "blNum", "45"));
  EXPECT_EQ(ReadBytes(path), "[Setting]\r\nblMoney=0\r\nblNum=45\r\n");
}
#endif

// A Config.dat that is a link (to a file kept with the user's dotfiles) stays a
// link, and the file it points to is the one updated.
#ifndef _WIN32
// Processes, file modes and links as POSIX systems have them; the Windows tests follow.
TEST(ProfileFileTest, LinkedFileIsUpdatedThroughTheLink) {
  TempDir dir;
  std::filesystem::create_directory(dir / "dotfiles");
  WriteBytes(dir / "dotfiles" / "tabulon.dat", "[Setting]\r\nblMoney=0\r\n");
  std::filesystem::create_symlink("dotfiles/tabulon.dat", dir / "Config.dat");
  ProfileFile f(dir / "Config.dat");
  ASSERT_TRUE(f.WriteString("Setting", "blNum", "45"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "Config.dat"));
  EXPECT_EQ(ReadBytes(dir / "dotfiles" / "tabulon.dat"), "[Setting]\r\nblMoney=0\r\nblNum=45\r\n");
}
#endif

#ifdef _WIN32
// Locks on Windows belong to a handle: two writers of one process contend as two
// programs do.
TEST(ProfileFileTest, TwoWritersKeepEachOthersKeys) {
  TempDir dir;
  auto path = dir / "Config.dat";
  constexpr int kRounds = 100;
  Status otherStatus;
  std::thread other([&] {
    ProfileFile f(path);
    for (int i = 0; i < kRounds && otherStatus; ++i)
      otherStatus = f.WriteString("Setting", "child" + std::to_string(i), "1");
  });
  ProfileFile f(path);
  Status status;
  for (int i = 0; i < kRounds && status; ++i)
    status = f.WriteString("Setting", "parent" + std::to_string(i), "1");
  other.join();
  ASSERT_TRUE(status) << status.message;
  ASSERT_TRUE(otherStatus) << otherStatus.message;
  f.Reload();
  for (int i = 0; i < kRounds; ++i) {
    EXPECT_EQ(f.GetInt("Setting", "child" + std::to_string(i), 0), 1) << i;
    EXPECT_EQ(f.GetInt("Setting", "parent" + std::to_string(i), 0), 1) << i;
  }
}

TEST(ProfileFileTest, LockHeldElsewhereFailsTheWriteInsteadOfWaiting) {
  TempDir dir;
  auto path = dir / "Config.dat";
  WriteBytes(path, "[Setting]\r\nblMoney=0\r\n");
  HANDLE holder = ::CreateFileW((dir / ".Config.dat.lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  OVERLAPPED whole{};
  ASSERT_TRUE(::LockFileEx(holder, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole));

  ProfileFile f(path);
  Status s = f.WriteString("Setting", "blNum", "45");
  EXPECT_FALSE(s);
  EXPECT_NE(s.message.find("Config.dat"), std::string::npos);
  EXPECT_EQ(ReadBytes(path), "[Setting]\r\nblMoney=0\r\n");

  ::CloseHandle(holder);  // releases the lock
  EXPECT_TRUE(f.WriteString("Setting", "blNum", "45"));
  EXPECT_EQ(ReadBytes(path), "[Setting]\r\nblMoney=0\r\nblNum=45\r\n");
}
#endif

}  // namespace
}  // namespace tabulon
