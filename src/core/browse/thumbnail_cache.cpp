// The platform's part (the cache folder, file stamps) is in thumbnail_cache_posix.cpp
// and thumbnail_cache_windows.cpp.
#include "core/browse/thumbnail_cache.h"

#include <charconv>

#include "core/browse/md5.h"

namespace tabulon {
namespace {

// Bytes FileUriOfBytes copies as they are; every other byte, including space and non-ASCII,
// becomes %XX.
bool KeptInUri(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  static constexpr std::string_view kPathCharacters = "!$&'()*+,-./:=@_~";
  return kPathCharacters.find(static_cast<char>(c)) != std::string_view::npos;
}

// Example: 1.5 s gives 1; -1 ns gives -1, not 0; exactly -1 s gives -1.
std::int64_t WholeSeconds(std::int64_t ns) {
  // Rounded down, also before 1970.
  return ns >= 0 ? ns / 1'000'000'000 : -((-ns + 999'999'999) / 1'000'000'000);
}

template <typename T>
bool ParseWhole(std::string_view text, T& out) {
  // Twenty characters cover any 64-bit value. from_chars must consume all the text, so "12x", "
  // 12" and "+12" fail, and an out-of-range value fails through ec.
  if (text.empty() || text.size() > 20) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// A value outside the enum falls through the switch to 128.
int EdgeOf(ThumbnailFlavor flavor) {
  switch (flavor) {
    case ThumbnailFlavor::Normal: return 128;
    case ThumbnailFlavor::Large: return 256;
    case ThumbnailFlavor::XLarge: return 512;
    case ThumbnailFlavor::XXLarge: return 1024;
  }
  return 128;
}

const char* FolderNameOf(ThumbnailFlavor flavor) {
  switch (flavor) {
    case ThumbnailFlavor::Normal: return "normal";
    case ThumbnailFlavor::Large: return "large";
    case ThumbnailFlavor::XLarge: return "x-large";
    case ThumbnailFlavor::XXLarge: return "xx-large";
  }
  return "normal";
}

// Example: 200 gives Large, 512 gives XLarge, zero or a negative edge gives Normal, and 2000 gives
// XXLarge.
ThumbnailFlavor FlavorForEdge(int edge) {
  for (ThumbnailFlavor f : {ThumbnailFlavor::Normal, ThumbnailFlavor::Large, ThumbnailFlavor::XLarge}) {
    if (edge <= EdgeOf(f)) return f;
  }
  return ThumbnailFlavor::XXLarge;
}

std::string FileUriOfBytes(std::string_view absolutePath) {
  static const char kHex[] = "0123456789ABCDEF";
  // "//server/share" is a host; "/x" and "C:/x" are local paths.
  std::string uri = absolutePath.substr(0, 2) == "//" ? "file:" : absolutePath.substr(0, 1) == "/"
                                                                    ? "file://"
                                                                    : "file:///";
  // Reserves room for about half the bytes growing to three characters each; the string still
  // grows if more are needed.
  uri.reserve(uri.size() + absolutePath.size() * 3 / 2);
  for (char ch : absolutePath) {
    const auto c = static_cast<unsigned char>(ch);
    if (KeptInUri(c)) {
      uri += ch;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri;
}

std::string EntryNameOf(std::string_view uri) { return Md5Hex(uri) + ".png"; }

std::filesystem::path CacheRootFrom(std::string_view xdgCacheHome, std::string_view home) {
  // An XDG_CACHE_HOME that is set but relative is ignored in favour of HOME.
  if (!xdgCacheHome.empty() && xdgCacheHome.front() == '/')
    return std::filesystem::path(std::string(xdgCacheHome)) / "thumbnails";
  if (!home.empty() && home.front() == '/')
    return std::filesystem::path(std::string(home)) / ".cache" / "thumbnails";
  // An empty root means there is no cache; IsInsideCache then answers false for any path.
  return {};
}

std::filesystem::path EntryPathOf(const std::filesystem::path& root, ThumbnailFlavor flavor,
                                  std::string_view uri) {
  return root / FolderNameOf(flavor) / EntryNameOf(uri);
}

std::filesystem::path FailEntryPathOf(const std::filesystem::path& root, std::string_view uri) {
  // TABULON_VERSION is joined to "tabulon-" as a string literal, so each build keeps its failure
  // records in its own folder.
  return root / "fail" / ("tabulon-" TABULON_VERSION) / EntryNameOf(uri);
}

// Compares path components after lexical normalisation only, so links are not resolved. Example:
// root "/c/thumbnails" contains itself and "/c/thumbnails/normal/x.png", but not
// "/c/thumbnails2/x.png".
bool IsInsideCache(const std::filesystem::path& root, const std::filesystem::path& path) {
  if (root.empty()) return false;
  const std::filesystem::path r = root.lexically_normal();
  const std::filesystem::path p = path.lexically_normal();
  auto ri = r.begin(), pi = p.begin();
  for (; ri != r.end(); ++ri, ++pi) {
    if (ri->empty()) continue;  // the trailing "" of "a/b/"
    if (pi == p.end() || *ri != *pi) return false;
  }
  return true;
}

// The mtime is rounded the same way CheckEntry rounds it, so an entry written here is Fresh for
// the same stamp.
ThumbnailKeys KeysFor(std::string_view uri, const FileStamp& stamp) {
  return ThumbnailKeys{std::string(uri), std::to_string(WholeSeconds(stamp.modifiedNs)),
                       std::to_string(stamp.size)};
}

EntryVerdict CheckEntry(const ThumbnailKeys& keys, std::string_view uri, const FileStamp& stamp) {
  if (keys.uri != uri) return EntryVerdict::OtherFile;
  std::int64_t mtime = 0;
  // A missing or unparsable mtime key gives Stale, not OtherFile.
  if (!ParseWhole(keys.mtime, mtime) || mtime != WholeSeconds(stamp.modifiedNs))
    return EntryVerdict::Stale;
  // An entry without a size key is judged by URI and mtime alone.
  if (!keys.size.empty()) {
    std::uint64_t size = 0;
    if (!ParseWhole(keys.size, size) || size != stamp.size) return EntryVerdict::Stale;
  }
  return EntryVerdict::Fresh;
}

}  // namespace tabulon
