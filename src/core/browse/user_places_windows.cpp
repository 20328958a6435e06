// The places of a Windows desktop: the desktop, every drive letter, the pictures
// folder and the network shares connected without a letter.
#include <windows.h>
#include <shlobj.h>
#include <winnetwk.h>

#include <algorithm>
#include <memory>

#include "core/browse/user_places.h"
#include "core/fs/path_text.h"
#include "core/fs/system_path_windows.h"
#include "core/settings/settings_place.h"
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

// The drive's kind as the file manager names it. GetDriveType reads no disk, so
// an empty card reader or a share that is away never holds the tree up.
std::string DriveLabel(const std::wstring& root) {
  const char* kind = "磁盘";
  switch (::GetDriveTypeW(root.c_str())) {
    case DRIVE_FIXED: kind = "本地磁盘"; break;
    case DRIVE_REMOVABLE: kind = "可移动磁盘"; break;
    case DRIVE_CDROM: kind = "CD 驱动器"; break;
    case DRIVE_REMOTE: kind = "网络驱动器"; break;
    case DRIVE_RAMDISK: kind = "RAM 磁盘"; break;
    default: break;
  }
  return std::string(kind) + " (" + Utf8FromWide(root.substr(0, 2)) + ")";
}

// \\server\share of every disk share connected without a drive letter.
std::vector<std::string> ConnectedShares() {
  std::vector<std::string> shares;
  HANDLE enumeration = nullptr;
  if (::WNetOpenEnumW(RESOURCE_CONNECTED, RESOURCETYPE_DISK, 0, nullptr, &enumeration) != NO_ERROR)
    return shares;
  constexpr DWORD kBufferBytes = 16 * 1024;
  auto buffer = std::make_unique<NETRESOURCEW[]>(kBufferBytes / sizeof(NETRESOURCEW) + 1);
  for (;;) {
    DWORD count = static_cast<DWORD>(-1), bytes = kBufferBytes;
    const DWORD result = ::WNetEnumResourceW(enumeration, &count, buffer.get(), &bytes);
    if (result != NO_ERROR) break;
    for (DWORD i = 0; i < count; ++i) {
      const NETRESOURCEW& r = buffer[i];
      const bool lettered = r.lpLocalName && r.lpLocalName[0];
      if (!lettered && r.lpRemoteName && r.lpRemoteName[0])
        shares.push_back(Utf8FromWide(r.lpRemoteName));
    }
  }
  ::WNetCloseEnum(enumeration);
  return shares;
}

}  // namespace

PlaceEnvironment PlaceEnvironment::FromProcess() {
  PlaceEnvironment env;
  env.home = PathText(settings_place::EnvPath("USERPROFILE"));
  return env;
}

std::vector<UserPlace> CollectUserPlaces(const PlaceEnvironment&) {
  std::vector<UserPlace> places;
  auto known = [&](const std::string& path) {
    return std::any_of(places.begin(), places.end(), [&](const UserPlace& p) { return p.path == path; });
  };
  auto add = [&](PlaceKind kind, std::string path, std::string label) {
    if (path.empty() || known(path) || !IsFolder(path)) return;
    places.push_back(UserPlace{kind, std::move(path), std::move(label)});
  };
  add(PlaceKind::Desktop, KnownFolder(FOLDERID_Desktop), {});
  // Every drive letter, ready or not: its folders are read when it is opened.
  const DWORD drives = ::GetLogicalDrives();
  for (int letter = 0; letter < 26; ++letter) {
    if (!(drives & (DWORD{1} << letter))) continue;
    const std::wstring root{static_cast<wchar_t>(L'A' + letter), L':', L'\\'};
    places.push_back(UserPlace{PlaceKind::Drive, Utf8FromWide(root), DriveLabel(root)});
  }
  add(PlaceKind::Pictures, KnownFolder(FOLDERID_Pictures), {});
  for (std::string& share : ConnectedShares())
    if (!known(share)) places.push_back(UserPlace{PlaceKind::Mount, share, share});
  return places;
}

}  // namespace tabulon
