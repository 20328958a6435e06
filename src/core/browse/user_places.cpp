#include "core/browse/user_places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "core/browse/folder_listing.h"
#include "core/scan/scan_paths.h"

namespace tabulon {
namespace {

// Settings files this small are all there is; anything longer is cut, never trusted.
constexpr std::size_t kMaxConfigBytes = 1 << 20;

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text(kMaxConfigBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return text;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX sequences become bytes; a malformed one stays as it is. False for a NUL
// byte, raw or encoded: no path holds one.
bool PercentDecode(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]);
      const int lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        const char byte = static_cast<char>(hi * 16 + lo);
        if (byte == '\0') return false;
        out.push_back(byte);
        i += 2;
        continue;
      }
    }
    if (text[i] == '\0') return false;
    out.push_back(text[i]);
  }
  return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

}  // namespace

PlaceEnvironment PlaceEnvironment::FromProcess() {
  PlaceEnvironment env;
  if (const char* home = std::getenv("HOME")) env.home = WithoutTrailingSlashes(home);
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid and ignored.
  env.configHome = (config && config[0] == '/') ? std::string(config) : env.home + "/.config";
  std::string user;
  if (const char* u = std::getenv("USER")) user = u;
  if (!user.empty() && user.find('/') == std::string::npos) {
    env.mountBases.push_back("/media/" + user);
    env.mountBases.push_back("/run/media/" + user);
  }
  env.mountBases.push_back("/run/user/" + std::to_string(::getuid()) + "/gvfs");
  env.mountBases.push_back("/mnt");
  return env;
}

std::string UserDirFromConfig(std::string_view text, std::string_view name,
                              std::string_view home) {
  const std::string key = "XDG_" + std::string(name) + "_DIR";
  std::string found;
  for (std::string_view line : Lines(text)) {
    line = SkipBlanks(line);
    if (line.substr(0, key.size()) != key) continue;
    line = SkipBlanks(line.substr(key.size()));
    if (line.empty() || line.front() != '=') continue;
    line = SkipBlanks(line.substr(1));
    if (line.empty() || line.front() != '"') continue;
    line.remove_prefix(1);
    std::string value;
    if (line.substr(0, 5) == "$HOME") {
      line.remove_prefix(5);
      if (!line.empty() && line.front() != '/' && line.front() != '"') continue;
      value = std::string(home);
    } else if (line.empty() || line.front() != '/') {
      continue;
    }
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') {
        closed = true;
        break;
      }
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      value.push_back(line[i]);
    }
    if (!closed || value.find('\0') != std::string::npos) continue;
    found = WithoutTrailingSlashes(value);  // the last assignment wins, as in a shell
  }
  return found;
}

std::vector<Bookmark> ParseGtkBookmarks(std::string_view text) {
  std::vector<Bookmark> bookmarks;
  constexpr std::string_view kScheme = "file://";
  for (std::string_view line : Lines(text)) {
    if (line.substr(0, kScheme.size()) != kScheme) continue;
    line.remove_prefix(kScheme.size());
    const std::size_t blank = line.find(' ');
    std::string_view address = line.substr(0, blank);
    std::string_view label = blank == std::string_view::npos ? std::string_view()
                                                              : line.substr(blank + 1);
    const std::size_t slash = address.find('/');
    if (slash == std::string_view::npos) continue;
    const std::string_view host = address.substr(0, slash);
    if (!host.empty() && host != "localhost") continue;
    Bookmark bookmark;
    if (!PercentDecode(address.substr(slash), bookmark.path)) continue;
    bookmark.path = WithoutTrailingSlashes(bookmark.path);
    bookmark.label = std::string(label);
    bookmarks.push_back(std::move(bookmark));
  }
  return bookmarks;
}

std::vector<UserPlace> CollectUserPlaces(const PlaceEnvironment& env) {
  std::vector<UserPlace> places;
  auto add = [&](PlaceKind kind, std::string path, std::string label) {
    if (path.empty() || path.front() != '/') return;
    path = WithoutTrailingSlashes(std::move(path));
    if (std::any_of(places.begin(), places.end(),
                    [&](const UserPlace& p) { return p.path == path; }))
      return;
    places.push_back(UserPlace{kind, std::move(path), std::move(label)});
  };

  if (!env.home.empty()) add(PlaceKind::Home, env.home, {});
  const std::string userDirs = ReadSmallFile(env.configHome + "/user-dirs.dirs");
  std::string desktop = UserDirFromConfig(userDirs, "DESKTOP", env.home);
  if (desktop.empty() && !env.home.empty()) desktop = env.home + "/Desktop";
  // A folder set to $HOME itself is switched off.
  if (desktop != env.home && IsFolder(desktop)) add(PlaceKind::Desktop, desktop, {});
  const std::string pictures = UserDirFromConfig(userDirs, "PICTURES", env.home);
  if (!pictures.empty() && pictures != env.home && IsFolder(pictures))
    add(PlaceKind::Pictures, pictures, {});

  std::string bookmarks = ReadSmallFile(env.configHome + "/gtk-3.0/bookmarks");
  if (bookmarks.empty() && !env.home.empty()) bookmarks = ReadSmallFile(env.home + "/.gtk-bookmarks");
  for (Bookmark& b : ParseGtkBookmarks(bookmarks)) add(PlaceKind::Bookmark, b.path, b.label);

  for (const std::string& base : env.mountBases) {
    FolderListing listing = ListSubfolders(base);
    for (const FolderEntry& entry : listing.entries)
      add(PlaceKind::Mount, JoinPath(base, entry.name), {});
  }
  add(PlaceKind::Root, "/", "/");
  return places;
}

}  // namespace tabulon
