// The places of a Linux desktop.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "core/browse/folder_listing.h"
#include "core/browse/user_places.h"
#include "core/fs/path_text.h"
#include "core/fs/regular_file.h"

namespace tabulon {
namespace {

// Settings files this small are all there is; anything longer is cut, never trusted.
constexpr std::size_t kMaxConfigBytes = 1 << 20;

// Opened like every outside file: a FIFO or a device put there is refused
// without waiting for a writer, and nothing past the cap is read.
std::string ReadSmallFile(const std::string& path) {
  RegularFile file;
  if (!file.Open(path)) return {};
  std::string text(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), kMaxConfigBytes)), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const long long n = file.ReadSome(got, text.size() - got, text.data() + got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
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

std::vector<UserPlace> CollectUserPlaces(const PlaceEnvironment& env) {
  std::vector<UserPlace> places;
  // Tens of thousands of bookmarks must not cost a comparison each with each.
  std::unordered_set<std::string> seen;
  auto add = [&](PlaceKind kind, std::string path, std::string label) {
    if (path.empty() || path.front() != '/') return;
    path = WithoutTrailingSlashes(std::move(path));
    if (!seen.insert(path).second) return;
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
