/*
 * Exercises folder listing in a temporary folder per test. HasBrowsePictureExtension decides which
 * names count as pictures. ListPictureFiles and ListSubfolders read a folder into a FolderListing
 * whose entries come in natural order and flag symbolic links. The listing also says why a folder
 * could not be opened, or that a cancel flag stopped it. The POSIX-only cases add symbolic links
 * and names whose bytes are not UTF-8.
 */
#include "core/browse/folder_listing.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fs/path_text.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

namespace fs = std::filesystem;

// Reduces a listing to its names in order, so a whole listing compares as one vector.
std::vector<std::string> Names(const FolderListing& listing) {
  std::vector<std::string> names;
  for (const FolderEntry& e : listing.entries) names.push_back(e.name);
  return names;
}

// By these cases, most extensions match when the part after the last dot starts with one, in any
// case (d.jpeg2, a.x.jpgx), while vector and HEIF extensions must be the whole part (a.pdfx and
// song.aiff are refused).
TEST(BrowsePictureExtension, ContainsOneOfThePictureExtensions) {
  const struct {
    const char* name;
    bool listed;
  } cases[] = {
      {"a.JPG", true},      {"b.png", true},      {"d.jpeg2", true},   {"x.TIF", true},
      {"x.tiff", true},     {"x.bmp", true},      {"x.gif", true},     {"x.JfIf", true},
      {"x.jpe", true},      {"a.txt.jpg", true},  {".png", true},      {"c.txt", false},
      {"noext", false},     {"a.jpg.txt", false}, {"a.webp", false},   {"a.pn", false},
      {"jpg", false},       {"a.", false},        {"a.xjpgx", false},  {"a.x.jpgx", true},
      // Vector files and HEIF pictures by their whole extension.
      {"海报.PDF", true},   {"logo.ai", true},    {"a.eps", true},     {"a.EpsF", true},
      {"sign.cdr", true},   {"IMG.HEIC", true},   {"a.heif", true},    {"a.hif", true},
      {"a.avif", true},     {"song.aiff", false}, {"a.pdfx", false},   {"a.xcdr", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HasBrowsePictureExtension(c.name), c.listed);
  }
}

#ifndef _WIN32
// Symbolic links and names that are raw bytes are POSIX matters.
TEST(ListPictureFiles, PicturesByExtensionInNaturalOrderWithoutFolders) {
  test::TempDir dir;
  for (const char* name : {"a.JPG", "b.png", "c.txt", "d.jpeg2", "img10.jpg", "img2.jpg"})
    test::WriteBytes(dir / name, "x");
  fs::create_directory(dir / "sub");
  fs::create_directory(dir / "folder.jpg");  // a folder named like a picture
  const std::string gbk = "\xb2\xe2\xca\xd4.jpg";  // GBK, not UTF-8
  test::WriteBytes(dir / gbk, "x");
  // link.png points at a file, so it is listed as a picture with isLink set; linkdir.png points at
  // a folder and is left out, as is folder.jpg.
  ASSERT_EQ(::symlink((dir / "a.JPG").c_str(), (dir / "link.png").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "sub").c_str(), (dir / "linkdir.png").c_str()), 0);

  FolderListing listing = ListPictureFiles(dir.path().string());
  ASSERT_TRUE(listing.opened);
  // img2 sorts before img10 by natural order, and the non-UTF-8 name comes last.
  EXPECT_EQ(Names(listing), (std::vector<std::string>{"a.JPG", "b.png", "d.jpeg2", "img2.jpg",
                                                      "img10.jpg", "link.png", gbk}));
  // Index 5 is link.png in the expected order.
  EXPECT_TRUE(listing.entries[5].isLink);
  EXPECT_FALSE(listing.entries[0].isLink);
}
#endif

TEST(ListSubfolders, UnicodeNamesComeBackAsTheyWereMade) {
  test::TempDir dir;
  const std::vector<std::string> names = {"\xE5\xAE\xA2\xE6\x88\xB7 2", "\xE5\xAE\xA2\xE6\x88\xB7 10",
                                          "\xC3\xA4rger"};
  for (const std::string& name : names) fs::create_directory(dir.path() / PathFromText(name));
  test::WriteBytes(dir.path() / PathFromText("\xE7\x85\xA7.jpg"), "x");
  const std::string folder = PathText(dir.path());
  // The folder names come back byte for byte through PathFromText and PathText. The file is absent
  // from the subfolder list and the folders from the picture list. The name ending in 2 precedes
  // the one ending in 10.
  EXPECT_EQ(Names(ListSubfolders(folder)), (std::vector<std::string>{names[2], names[0], names[1]}));
  EXPECT_EQ(Names(ListPictureFiles(folder)), (std::vector<std::string>{"\xE7\x85\xA7.jpg"}));
}

TEST(ListPictureFiles, TheIssueFolderListsThree) {
  test::TempDir dir;
  for (const char* name : {"a.JPG", "b.png", "c.txt", "d.jpeg2"}) test::WriteBytes(dir / name, "x");
  fs::create_directory(dir / "subfolder");
  EXPECT_EQ(Names(ListPictureFiles(dir.path().string())),
            (std::vector<std::string>{"a.JPG", "b.png", "d.jpeg2"}));
}

#ifndef _WIN32
// Symbolic links and names that are raw bytes are POSIX matters.
TEST(ListSubfolders, FoldersOnlyWithLinksAndRawNames) {
  test::TempDir dir;
  for (const char* name : {"b", "a10", "a9", ".hidden"}) fs::create_directory(dir / name);
  const std::string gbk = "\xd5\xd5\xc6\xac";
  fs::create_directory(dir / gbk);
  test::WriteBytes(dir / "file.jpg", "x");
  ASSERT_EQ(::symlink((dir / "b").c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "file.jpg").c_str(), (dir / "filelink").c_str()), 0);
  // Of the three links only link, which points at a folder, is listed; filelink points at a file
  // and dangling at nothing, and .hidden is absent from the expected names.
  ASSERT_EQ(::symlink((dir / "missing").c_str(), (dir / "dangling").c_str()), 0);

  FolderListing listing = ListSubfolders(dir.path().string());
  ASSERT_TRUE(listing.opened);
  EXPECT_EQ(Names(listing), (std::vector<std::string>{"a9", "a10", "b", "link", gbk}));
  EXPECT_TRUE(listing.entries[3].isLink);
  EXPECT_FALSE(listing.entries[2].isLink);
}
#endif

TEST(ListSubfolders, FolderThatCannotBeOpenedSaysWhy) {
  test::TempDir dir;
  test::WriteBytes(dir / "file", "x");
  const struct {
    fs::path path;
    int error;
  } cases[] = {{dir / "missing", ENOENT}, {dir / "file", ENOTDIR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    FolderListing listing = ListSubfolders(c.path.string());
    EXPECT_FALSE(listing.opened);
    // error carries the errno value, so a missing path and a path that is a file are told apart.
    EXPECT_EQ(listing.error, c.error);
    EXPECT_TRUE(listing.entries.empty());
  }
  // An empty folder that opens reports opened with no entries, unlike a failure.
  FolderListing empty = ListSubfolders(dir.path().string());
  EXPECT_TRUE(empty.opened);
  EXPECT_TRUE(empty.entries.empty());
}

TEST(ListSubfolders, SetCancelFlagStopsTheListing) {
  test::TempDir dir;
  fs::create_directory(dir / "a");
  // The flag is set before the call, so the listing reports cancelled and holds nothing, although
  // the folder has a subfolder.
  std::atomic<bool> cancel{true};
  FolderListing listing = ListSubfolders(dir.path().string(), &cancel);
  EXPECT_TRUE(listing.cancelled);
  EXPECT_TRUE(listing.entries.empty());
}

}  // namespace
}  // namespace tabulon
