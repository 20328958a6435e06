#pragma once
// The places a folder tree starts from. On a Linux desktop: the home folder, the
// desktop and pictures folders of user-dirs.dirs, the file manager's bookmarks,
// mounted removable media and network shares, and the root folder; paths are raw
// bytes. On Windows: the desktop, every drive letter (shown together under one
// computer item), the pictures folder and the connected network shares that have
// no drive letter; paths are UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

enum class PlaceKind { Home, Desktop, Pictures, Bookmark, Mount, Root, Drive };

struct UserPlace {
  PlaceKind kind = PlaceKind::Home;
  std::string path;   // absolute, without a trailing slash (except "/")
  std::string label;  // a name to show; empty: the last component of the path
};

struct PlaceEnvironment {
  std::string home;        // $HOME
  std::string configHome;  // $XDG_CONFIG_HOME, or home + "/.config"
  // Folders whose subfolders are mounted media and shares, in this order.
  std::vector<std::string> mountBases;

  // From the running process: $HOME, $XDG_CONFIG_HOME, $USER and the user id.
  static PlaceEnvironment FromProcess();
};

// The folder of XDG_<name>_DIR in the text of a user-dirs.dirs file ("$HOME/..."
// or an absolute path, backslash escapes undone); empty when the key is missing
// or malformed.
std::string UserDirFromConfig(std::string_view text, std::string_view name,
                              std::string_view home);

struct Bookmark {
  std::string path;   // decoded bytes of a file:// address
  std::string label;  // the text after the address, may be empty
};

// The file:// bookmarks of a GTK bookmarks file, one address per line with an
// optional label after a blank. Other schemes and other hosts are left out.
std::vector<Bookmark> ParseGtkBookmarks(std::string_view text);

// Every place in tree order, each path once.
std::vector<UserPlace> CollectUserPlaces(const PlaceEnvironment& env);

}  // namespace tabulon
