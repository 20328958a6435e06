// The places of a Windows desktop: the user's profile, desktop and pictures
// folders and every drive.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "core/browse/user_places.h"
#include "core/settings/settings_place.h"
#include "core/text/path_text.h"
#include "core/text/system_path_windows.h"
#include "core/text/wide_text_windows.h"

namespace tabulon {
namespace {

std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string text;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path)) && path) text = Utf8FromWide(path);
  ::CoTaskMemFree(path);
  return text;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(SystemPathFromText(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

PlaceEnvironment PlaceEnvironment::FromProcess() {
  PlaceEnvironment env;
  env.home = PathText(settings_place::EnvPath("USERPROFILE"));
  return env;
}

std::vector<UserPlace> CollectUserPlaces(const PlaceEnvironment& env) {
  std::vector<UserPlace> places;
  auto add = [&](PlaceKind kind, std::string path, std::string label) {
    if (path.empty() || !IsFolder(path)) return;
    if (std::any_of(places.begin(), places.end(),
                    [&](const UserPlace& p) { return p.path == path; }))
      return;
    places.push_back(UserPlace{kind, std::move(path), std::move(label)});
  };
  if (!env.home.empty()) add(PlaceKind::Home, env.home, {});
  const std::string desktop = KnownFolder(FOLDERID_Desktop);
  if (desktop != env.home) add(PlaceKind::Desktop, desktop, {});
  const std::string pictures = KnownFolder(FOLDERID_Pictures);
  if (pictures != env.home) add(PlaceKind::Pictures, pictures, {});
  // Each drive is a root of its own ("C:\").
  wchar_t drives[512] = {};
  const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(std::size(drives)), drives);
  if (length > 0 && length < std::size(drives)) {
    for (const wchar_t* drive = drives; *drive; drive += wcslen(drive) + 1) {
      std::string path = Utf8FromWide(drive);
      add(PlaceKind::Root, path, path);
    }
  }
  return places;
}

}  // namespace tabulon
