/*
 * Pins down the rules of the shared thumbnail cache. A file's path bytes become an escaped file
 * URI, and the entry name is the MD5 hex of that URI plus .png. The requested edge picks a size
 * folder under a root taken from an XDG value or the home folder. An entry's stored URI,
 * modification time and size decide whether it is fresh; StampOfFile supplies the time and size
 * that KeysFor writes and CheckEntry compares.
 */
#include "core/browse/thumbnail_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/browse/md5.h"

namespace tabulon {
namespace {

// MD5 pads with a 0x80 byte and an 8-byte length, so 55 bytes still fit one 64-byte block while 56
// need two; 119 and 120 cross the same edge at two blocks.
TEST(Md5Hex, KnownDigestsAcrossThePaddingBoundaries) {
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},   // length fits the last block
      {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},   // length needs a block more
      {std::string(63, 'x'), "7dc2ca208106a2f703567bdff99d8981"},
      {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},   // one whole block
      {std::string(119, 'x'), "ab347a5f68c8a443cfcddc633f12c24f"},
      {std::string(120, 'x'), "fb98667f98096de92620b64f46e1c5b5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input.size());
    EXPECT_EQ(Md5Hex(c.input), c.digest);
  }
}

// Bytes are escaped one by one in upper-case hex, whatever their encoding, while letters, digits,
// /, and !$&'()*+,-.:=@_~ stay as they are. A drive path, lacking a leading slash, gets one, and a
// path starting with two slashes gives its first part as the host.
TEST(FileUriOfBytes, EscapesLikeTheFileManagersSharingTheCache) {
  const struct {
    std::string path;
    const char* uri;
  } cases[] = {
      {"/home/jens/photos/me.png", "file:///home/jens/photos/me.png"},
      {"/tmp/a b.jpg", "file:///tmp/a%20b.jpg"},
      {"/orders/M\xC3\xBCller/caf\xC3\xA9.jpg", "file:///orders/M%C3%BCller/caf%C3%A9.jpg"},
      // A GBK name from a Windows archive: its own bytes, not a UTF-8 reading of them.
      {"/tmp/\xB2\xE2\xCA\xD4.jpg", "file:///tmp/%B2%E2%CA%D4.jpg"},
      {"/a/#1?;[x]%\"<>^`{|}\\.jpg", "file:///a/%231%3F%3B%5Bx%5D%25%22%3C%3E%5E%60%7B%7C%7D%5C.jpg"},
      {"/a/!$&'()*+,-.:=@_~.jpg", "file:///a/!$&'()*+,-.:=@_~.jpg"},
      {std::string("/a/\x01\x7F\xFF", 6), "file:///a/%01%7F%FF"},
      {"C:/Users/x/a b.jpg", "file:///C:/Users/x/a%20b.jpg"},
      {"//server/share/a.jpg", "file://server/share/a.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileUriOfBytes(c.path), c.uri);
  }
}

// The name is 32 hex digits and .png, whatever the picture's own extension.
TEST(EntryNameOf, IsTheMd5OfTheUri) {
  // The worked example of the cache's rules.
  EXPECT_EQ(EntryNameOf("file:///home/jens/photos/me.png"), "c6ee772d9e49320e97ec29a7eb5b1697.png");
  EXPECT_EQ(EntryNameOf(FileUriOfBytes("/tmp/\xB2\xE2.jpg")), "9e9d510f3be9f9ddafab3a7e9d03e246.png");
}

// Edges up to 128, 256 and 512 take normal, large and x-large, and anything larger takes xx-large.
// The last check caps the wanted edge at 1024, so xx-large need not hold edges beyond that.
TEST(FlavorForEdge, SmallestFlavorThatHoldsTheEdge) {
  const struct {
    int edge;
    ThumbnailFlavor flavor;
    const char* folder;
  } cases[] = {
      {0, ThumbnailFlavor::Normal, "normal"},       {50, ThumbnailFlavor::Normal, "normal"},
      {128, ThumbnailFlavor::Normal, "normal"},     {129, ThumbnailFlavor::Large, "large"},
      {200, ThumbnailFlavor::Large, "large"},       {256, ThumbnailFlavor::Large, "large"},
      {257, ThumbnailFlavor::XLarge, "x-large"},    {512, ThumbnailFlavor::XLarge, "x-large"},
      {513, ThumbnailFlavor::XXLarge, "xx-large"},  {4000, ThumbnailFlavor::XXLarge, "xx-large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edge);
    EXPECT_EQ(FlavorForEdge(c.edge), c.flavor);
    EXPECT_STREQ(FolderNameOf(c.flavor), c.folder);
    EXPECT_GE(EdgeOf(c.flavor), std::min(c.edge, 1024));
  }
}

// An XDG value is used only when absolute, with thumbnails appended; otherwise the root is
// home/.cache/thumbnails, and with no absolute home it is empty.
TEST(CacheRootFrom, XdgCacheHomeOnlyWhenAbsolute) {
  const struct {
    const char* xdg;
    const char* home;
    const char* root;
  } cases[] = {
      {"/var/cache/u", "/home/u", "/var/cache/u/thumbnails"},
      {"", "/home/u", "/home/u/.cache/thumbnails"},
      {"relative/cache", "/home/u", "/home/u/.cache/thumbnails"},
      {"", "", ""},
      {"", "home/u", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdg) + " | " + c.home);
    EXPECT_EQ(CacheRootFrom(c.xdg, c.home), std::filesystem::path(c.root));
  }
}

TEST(EntryPaths, FlavorFolderAndFailFolderOfThisProgram) {
  const std::filesystem::path root = "/c/thumbnails";
  const std::string uri = "file:///home/jens/photos/me.png";
  EXPECT_EQ(EntryPathOf(root, ThumbnailFlavor::Large, uri),
            std::filesystem::path("/c/thumbnails/large/c6ee772d9e49320e97ec29a7eb5b1697.png"));
  // Failures go under fail, in a folder named for this program and its version, with the same
  // entry name.
  EXPECT_EQ(FailEntryPathOf(root, uri),
            std::filesystem::path("/c/thumbnails/fail/tabulon-" TABULON_VERSION
                                  "/c6ee772d9e49320e97ec29a7eb5b1697.png"));
}

// Containment is by path parts, not text: /c/thumbnails-old shares the prefix but is outside, and
// .. is resolved before comparing. An empty root contains nothing.
TEST(IsInsideCache, OnlyPathsBelowTheRoot) {
  const struct {
    const char* root;
    const char* path;
    bool inside;
  } cases[] = {
      {"/c/thumbnails", "/c/thumbnails/normal/x.png", true},
      {"/c/thumbnails/", "/c/thumbnails/large/x.png", true},
      {"/c/thumbnails", "/c/thumbnails-old/x.png", false},
      {"/c/thumbnails", "/c/x.png", false},
      {"/c/thumbnails", "/c/other/../thumbnails/x.png", true},
      {"", "/c/thumbnails/x.png", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.root) + " " + c.path);
    EXPECT_EQ(IsInsideCache(c.root, c.path), c.inside);
  }
}

TEST(CheckEntry, UriTimeAndSizeDecide) {
  const std::string uri = "file:///p/a.jpg";
  // 250 ms past second 1700000000; the mtime key keeps whole seconds only.
  const FileStamp stamp{1'700'000'000'250'000'000, 5000};
  const ThumbnailKeys written = KeysFor(uri, stamp);
  EXPECT_EQ(written.mtime, "1700000000");
  EXPECT_EQ(written.size, "5000");
  const struct {
    const char* what;
    ThumbnailKeys keys;
    EntryVerdict verdict;
  } cases[] = {
      {"as written", written, EntryVerdict::Fresh},
      {"no size key (optional)", {uri, "1700000000", ""}, EntryVerdict::Fresh},
      {"another file's URI", {"file:///p/b.jpg", "1700000000", "5000"}, EntryVerdict::OtherFile},
      {"URI differs in escaping", {"file:///p/a%2Ejpg", "1700000000", "5000"}, EntryVerdict::OtherFile},
      {"modified a second later", {uri, "1700000001", "5000"}, EntryVerdict::Stale},
      {"size changed", {uri, "1700000000", "5001"}, EntryVerdict::Stale},
      {"no time key", {uri, "", "5000"}, EntryVerdict::Stale},
      {"time not a number", {uri, "1700000000.0", "5000"}, EntryVerdict::Stale},
      {"time with a blank", {uri, " 1700000000", "5000"}, EntryVerdict::Stale},
      {"size not a number", {uri, "1700000000", "5k"}, EntryVerdict::Stale},
      {"size too long", {uri, "1700000000", "000000000000000000005000"}, EntryVerdict::Stale},
  };
  // The URI is compared as text, so another escaping of the same name counts as another file. A
  // missing size key is accepted but a missing time is not. Both keys must be plain decimal digits
  // of limited length, so leading zeros make an entry Stale even when the value is unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckEntry(c.keys, uri, stamp), c.verdict);
  }
  // Before 1970 the whole second is rounded down, as the file system counts it.
  EXPECT_EQ(KeysFor(uri, FileStamp{-1'500'000'000, 1}).mtime, "-2");
}

#ifndef _WIN32
// Appending a byte changes the size from 5 to 6, so the stamps differ even if the time stays the
// same. Moving the time back an hour changes modifiedNs while the size stays the same. A folder or
// a missing path gives no stamp.
TEST(StampOfFile, ChangesWithTheFileAndOnlyForRegularFiles) {
  // Works in a folder of its own under the test temporary folder, cleared first so leftovers from
  // an earlier run do not matter.
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "stamp_of_file";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "a.jpg";
  { std::ofstream(file) << "12345"; }
  const std::optional<FileStamp> first = StampOfFile(file);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size, 5u);
  { std::ofstream(file, std::ios::app) << "6"; }
  const std::optional<FileStamp> second = StampOfFile(file);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->size, 6u);
  EXPECT_NE(*first, *second);

  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::hours(1));
  const std::optional<FileStamp> older = StampOfFile(file);
  ASSERT_TRUE(older);
  EXPECT_EQ(older->size, 6u);
  EXPECT_NE(older->modifiedNs, second->modifiedNs);

  EXPECT_FALSE(StampOfFile(dir));
  EXPECT_FALSE(StampOfFile(dir / "missing.jpg"));
  std::filesystem::remove_all(dir);
}
#endif

}  // namespace
}  // namespace tabulon
