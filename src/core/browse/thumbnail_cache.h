#pragma once
// The rules of the thumbnail cache that desktop file managers share: where its
// entries live, what they are named, and when an entry still shows its file.
// An entry is a PNG named after the MD5 of the file's URI, in a folder per
// size, carrying the URI, the file's modification time and size as text keys.
// Reading and writing the PNG itself is the window program's business.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tabulon {

enum class ThumbnailFlavor { Normal, Large, XLarge, XXLarge };

// The longest edge of a flavor's thumbnails: 128, 256, 512, 1024.
int EdgeOf(ThumbnailFlavor flavor);
// The flavor's folder name in the cache: "normal", "large", "x-large", "xx-large".
const char* FolderNameOf(ThumbnailFlavor flavor);
// The smallest flavor whose thumbnails are at least edge pixels long
// (xx-large for anything longer).
ThumbnailFlavor FlavorForEdge(int edge);

// The percent-encoded file URI of an absolute path given as its bytes (on the
// Windows version of Tabulon: UTF-8 with forward slashes, "C:/..." or
// "//server/share/..."). Bytes outside the unreserved set and the path
// characters "!$&'()*+,-./:=@_~" are written as %XX with upper-case hex, so a
// name that is not UTF-8 gets a URI of its own bytes.
std::string FileUriOfBytes(std::string_view absolutePath);
// The same for a path of this platform; relative paths are made absolute.
std::string FileUriOf(const std::filesystem::path& path);

// The entry's file name: MD5 of the URI in lower-case hex, then ".png".
std::string EntryNameOf(std::string_view uri);

// The cache folder: $XDG_CACHE_HOME/thumbnails when that variable is an absolute
// path, else $HOME/.cache/thumbnails; empty when neither is usable.
std::filesystem::path CacheRootFrom(std::string_view xdgCacheHome, std::string_view home);
// From the running process; on the Windows version of Tabulon
// %LOCALAPPDATA%\Tabulon\thumbnails.
std::filesystem::path CacheRootOfProcess();

std::filesystem::path EntryPathOf(const std::filesystem::path& root, ThumbnailFlavor flavor,
                                  std::string_view uri);
// Where Tabulon records a file it could not make a thumbnail of: fail/<app>-<version>/.
std::filesystem::path FailEntryPathOf(const std::filesystem::path& root, std::string_view uri);
// True when path lies inside the cache folder (thumbnails are not made of thumbnails).
bool IsInsideCache(const std::filesystem::path& root, const std::filesystem::path& path);

// What identifies a version of a file: its modification time and size.
struct FileStamp {
  std::int64_t modifiedNs = 0;  // since 1970, nanoseconds
  std::uint64_t size = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of a regular file (links followed), or none. Any thread; on a share
// this is a round trip, so never on the window's thread.
std::optional<FileStamp> StampOfFile(const std::filesystem::path& path);

// The text keys of an entry as read from the PNG; a key that is missing is empty.
struct ThumbnailKeys {
  std::string uri;     // Thumb::URI
  std::string mtime;   // Thumb::MTime, whole seconds
  std::string size;    // Thumb::Size, bytes; optional
};

// The keys Tabulon writes for a file of this URI and stamp.
ThumbnailKeys KeysFor(std::string_view uri, const FileStamp& stamp);

enum class EntryVerdict {
  Fresh,      // shows this version of the file
  Stale,      // the file changed since (or the keys are unreadable): make it again
  OtherFile,  // the entry belongs to another URI
};

// Checks an entry's keys against the file: the URI must be the same, the
// modification time the same whole second, and the size, when the entry
// gives one, the same.
EntryVerdict CheckEntry(const ThumbnailKeys& keys, std::string_view uri, const FileStamp& stamp);

}  // namespace tabulon
