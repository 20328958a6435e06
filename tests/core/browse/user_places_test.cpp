/*
 * Tests how the list of user places is gathered on a POSIX desktop. UserDirFromConfig reads one
 * key from user-dirs text, and ParseGtkBookmarks turns GTK bookmark lines into decoded local paths
 * with labels. CollectUserPlaces builds the ordered list from a PlaceEnvironment made of a home, a
 * config folder and mount bases. Each CollectUserPlaces test builds a fake home inside a TempDir,
 * writes the settings files there and points the environment at it. It then checks kind and path
 * in order: home, desktop, pictures, bookmarks, mounts, then the root.
 */
#include "core/browse/user_places.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/temp_dir.h"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each case is a config text, the key name between XDG_ and _DIR, and the expected folder, where
// "" means no folder. With home "/home/u", "$HOME/Desktop" becomes "/home/u/Desktop" and the
// trailing slash of "/data/pics/" is dropped. A backslash escapes a quote or a backslash, and the
// later of two lines for one key wins. "$HOMEX", a relative or unquoted value, an unclosed quote
// or a trailing backslash all give "".
TEST(UserDirFromConfig, ReadsTheValueOfOneKey) {
  const std::string home = "/home/u";
  const struct {
    const char* text;
    const char* name;
    const char* folder;
  } cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "DESKTOP", "/home/u/Desktop"},
      {"# comment\nXDG_PICTURES_DIR=\"/data/pics/\"\r\n", "PICTURES", "/data/pics"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\\\"\n", "PICTURES", "/home/u/My \"Pics\\"},
      {"  XDG_DESKTOP_DIR = \"$HOME/桌面\"", "DESKTOP", "/home/u/桌面"},
      {"XDG_DESKTOP_DIR=\"$HOME\"\n", "DESKTOP", "/home/u"},
      {"XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"$HOME/b\"\n", "DESKTOP", "/home/u/b"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "PICTURES", ""},
      {"XDG_DESKTOP_DIR=\"$HOME/unclosed\n", "DESKTOP", ""},
      {"XDG_DESKTOP_DIR=\"$HOMEX/a\"\n", "DESKTOP", ""},
      {"XDG_DESKTOP_DIR=\"relative\"\n", "DESKTOP", ""},
      {"XDG_DESKTOP_DIR=$HOME/unquoted\n", "DESKTOP", ""},
      {"XDG_DESKTOP_DIR=\"", "DESKTOP", ""},
      {"XDG_DESKTOP_DIR=\"/a\\", "DESKTOP", ""},
      {"", "DESKTOP", ""},
  };
  for (const auto& c : cases) {
    // Labels a failure with the input text, since the loop alone would not tell which case failed.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UserDirFromConfig(c.text, c.name, home), c.folder);
  }
  // A NUL byte would cut the path short wherever it is used: such a value is no folder.
  EXPECT_EQ(UserDirFromConfig("XDG_DESKTOP_DIR=\"/a\0b\""s, "DESKTOP", home), "");
}

TEST(ParseGtkBookmarks, KeepsLocalFileAddressesDecoded) {
  const std::string text =
      "file:///home/u/Photos%20Old Old photos\n"
      "sftp://host/srv/x\n"
      "file://otherhost/srv/y\n"
      "file://localhost/srv/z/\r\n"
      "file:///a%2\n"
      "file:///nul%00byte\n"
      "file:///raw\0nul\n"
      "file:///%B2%E2 GBK\n"
      "file://\n"
      "file:///"s;
  std::vector<Bookmark> b = ParseGtkBookmarks(text);
  // The "s literal keeps the raw NUL; a plain literal would end at it and the later lines would
  // never reach the parser.
  ASSERT_NE(text.find('\0'), std::string::npos);
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0].path, "/home/u/Photos Old");
  EXPECT_EQ(b[0].label, "Old photos");
  EXPECT_EQ(b[1].path, "/srv/z");
  EXPECT_EQ(b[1].label, "");
  // A broken escape such as "%2" is kept as written rather than dropping the line.
  EXPECT_EQ(b[2].path, "/a%2");
  // Decoded bytes are kept as they are, without checking or converting them to UTF-8.
  EXPECT_EQ(b[3].path, "/\xb2\xe2");
  EXPECT_EQ(b[3].label, "GBK");
  EXPECT_EQ(b[4].path, "/");
}

#ifndef _WIN32
// The places of a Linux desktop.
TEST(CollectUserPlaces, HomeDesktopPicturesBookmarksMountsThenRoot) {
  // The bookmarks file also names the home itself, which is already listed, and an smb address,
  // which is not local, so neither adds a place. ".hidden" under the mount base is left out, and
  // the run/media base does not exist, so it adds nothing. Mounts follow the order of mountBases.
  test::TempDir dir;
  const std::string home = (dir / "home").string();
  fs::create_directories(home + "/桌面");
  fs::create_directories(home + "/Pics");
  fs::create_directories(home + "/Orders");
  fs::create_directories(home + "/.config/gtk-3.0");
  fs::create_directories(dir / "media/u/USB STICK");
  fs::create_directories(dir / "media/u/.hidden");
  fs::create_directories(dir / "mnt/share");
  test::WriteBytes(home + "/.config/user-dirs.dirs",
                   "XDG_DESKTOP_DIR=\"$HOME/桌面\"\nXDG_PICTURES_DIR=\"$HOME/Pics\"\n");
  test::WriteBytes(home + "/.config/gtk-3.0/bookmarks",
                   "file://" + home + "/Orders 订单\nfile://" + home + "\nsmb://x/y\n");

  PlaceEnvironment env;
  env.home = home;
  env.configHome = home + "/.config";
  env.mountBases = {(dir / "media/u").string(), (dir / "run/media/u").string(),
                    (dir / "mnt").string()};
  std::vector<UserPlace> places = CollectUserPlaces(env);

  const std::vector<std::pair<PlaceKind, std::string>> expected = {
      {PlaceKind::Home, home},
      {PlaceKind::Desktop, home + "/桌面"},
      {PlaceKind::Pictures, home + "/Pics"},
      {PlaceKind::Bookmark, home + "/Orders"},
      {PlaceKind::Mount, (dir / "media/u/USB STICK").string()},
      {PlaceKind::Mount, (dir / "mnt/share").string()},
      {PlaceKind::Root, "/"}};
  ASSERT_EQ(places.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(places[i].kind, expected[i].first);
    EXPECT_EQ(places[i].path, expected[i].second);
  }
  // The bookmark label is the text after the space, kept as UTF-8.
  EXPECT_EQ(places[3].label, "订单");
}
#endif

#ifndef _WIN32
// A bookmarks file of tens of thousands of lines, most of them repeating an
// earlier path (with a trailing slash, through localhost, or the home folder
// again): each path comes once, where it first appeared, with its first label.
TEST(CollectUserPlaces, ManyRepeatedBookmarksGiveEachPathOnceInOrder) {
  test::TempDir dir;
  const std::string home = (dir / "home").string();
  fs::create_directories(home + "/.config/gtk-3.0");
  constexpr int kLines = 61679;
  constexpr int kPaths = 9000;
  std::string bookmarks;
  for (int i = 0; i < kLines; ++i) {
    // 7919 shares no factor with 9000 = 2³·3²·5³, so over i = 0 to 8999 k takes each value from 0
    // to 8999 once.
    const int k = (i * 7919) % kPaths;  // every path first somewhere in the first kPaths lines
    if (i % 1000 == 999) {
      bookmarks += "file://" + home + "\n";
      continue;
    }
    // Every tenth line goes through localhost and odd lines add a trailing slash, so one path
    // arrives in several spellings that must all collapse to "/k".
    bookmarks += (i % 10 == 0 ? "file://localhost/" : "file:///") + std::to_string(k) + (i % 2 ? "/" : "");
    // Only first-round lines with i divisible by 4 carry a label, so repeats come without one and
    // the first label must survive.
    if (i < kPaths && i % 4 == 0) bookmarks += " L" + std::to_string(i);
    bookmarks += '\n';
  }
  ASSERT_LT(bookmarks.size(), std::size_t(1) << 20);  // read whole
  test::WriteBytes(home + "/.config/gtk-3.0/bookmarks", bookmarks);
  PlaceEnvironment env;
  env.home = home;
  env.configHome = home + "/.config";
  const std::vector<UserPlace> places = CollectUserPlaces(env);

  std::vector<std::pair<std::string, std::string>> expected;  // path, label
  std::vector<bool> seen(kPaths);
  for (int i = 0; i < kLines; ++i) {
    const int k = (i * 7919) % kPaths;
    // Mirrors the code under test: home lines are skipped and only the first line of each k
    // counts.
    if (i % 1000 == 999 || seen[static_cast<std::size_t>(k)]) continue;
    seen[static_cast<std::size_t>(k)] = true;
    expected.emplace_back("/" + std::to_string(k), i < kPaths && i % 4 == 0 ? "L" + std::to_string(i) : "");
  }
  // i and i + 9000 give the same k and the same i % 1000. So the 9 values of k first met on home
  // lines (i = 999, 1999, …, 8999) are never written as bookmarks, leaving 9000 − 9 = 8991.
  ASSERT_EQ(expected.size(), std::size_t(kPaths) - kPaths / 1000);  // the lines skipped for home held some
  ASSERT_EQ(places.size(), expected.size() + 2);  // home first, the root last
  EXPECT_EQ(places.front().path, home);
  EXPECT_EQ(places.back().path, "/");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const UserPlace& p = places[i + 1];
    ASSERT_EQ(p.kind, PlaceKind::Bookmark) << i;
    ASSERT_EQ(p.path, expected[i].first) << i;
    ASSERT_EQ(p.label, expected[i].second) << i;
  }
}
#endif

#ifndef _WIN32
// The places of a Linux desktop.
TEST(CollectUserPlaces, WithoutConfigTheDesktopDefaultsAndMissingFoldersAreLeftOut) {
  // With no user-dirs file the desktop falls back to home + "/Desktop". No Pictures folder exists
  // and the mount base is missing, so only home, desktop and root remain.
  test::TempDir dir;
  const std::string home = (dir / "home").string();
  fs::create_directories(home + "/Desktop");
  PlaceEnvironment env;
  env.home = home;
  env.configHome = home + "/.config";  // does not exist
  env.mountBases = {(dir / "nothing").string()};
  std::vector<UserPlace> places = CollectUserPlaces(env);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[1].path, home + "/Desktop");
  EXPECT_EQ(places[2].path, "/");
}
#endif

#ifndef _WIN32
// A FIFO where a settings file is expected is refused without waiting for a
// writer: the window would never appear otherwise.
TEST(CollectUserPlaces, FifosInPlaceOfTheConfigFilesAreSkipped) {
  test::TempDir dir;
  const std::string home = (dir / "home").string();
  fs::create_directories(home + "/.config/gtk-3.0");
  fs::create_directories(home + "/Desktop");
  const std::vector<std::string> fifos = {home + "/.config/user-dirs.dirs",
                                          home + "/.config/gtk-3.0/bookmarks",
                                          home + "/.gtk-bookmarks"};
  for (const std::string& fifo : fifos) ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PlaceEnvironment env;
  env.home = home;
  env.configHome = home + "/.config";

  // The promise lives in a shared_ptr captured by the detached thread, so it is still there if the
  // thread finishes after the test has returned.
  auto collected = std::make_shared<std::promise<std::vector<UserPlace>>>();
  std::future<std::vector<UserPlace>> result = collected->get_future();
  // Detached because a thread blocked in open() could not be joined.
  std::thread([collected, env] { collected->set_value(CollectUserPlaces(env)); }).detach();
  const bool finished = result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // A reader stuck in open() is let go by a writer, FIFO after FIFO, so that
  // the thread ends before the folder goes.
  for (int round = 0; !finished && round < 100; ++round) {
    // With O_NONBLOCK, opening a FIFO for writing with no reader fails at once, so only a reader
    // actually waiting gets released.
    for (const std::string& fifo : fifos) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    if (result.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready) break;
  }
  ASSERT_TRUE(finished) << "blocked opening a FIFO";
  const std::vector<UserPlace> places = result.get();
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].path, home);
  EXPECT_EQ(places[1].path, home + "/Desktop");
  EXPECT_EQ(places[2].path, "/");
}
#endif

}  // namespace
}  // namespace tabulon
