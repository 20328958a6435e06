#pragma once
// Adds or removes the folder action in the current user's file managers
// (GNOME Files, Caja, Dolphin, Nemo, Thunar). Nothing outside the user's own
// data and config folders is written.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"

namespace tabulon::registrar {

// The folders the file managers read, from HOME and the XDG variables.
struct UserFolders {
  std::filesystem::path dataHome;                  // $XDG_DATA_HOME or ~/.local/share
  std::filesystem::path configHome;                // $XDG_CONFIG_HOME or ~/.config
  std::vector<std::filesystem::path> configDirs;   // $XDG_CONFIG_DIRS or /etc/xdg
};

using EnvLookup = std::function<const char*(const char*)>;

// Relative XDG values are ignored, as the base directory rules say. Fails when
// no home folder can be found.
Status FindUserFolders(const EnvLookup& env, UserFolders& folders);

// Checks the program path and makes it absolute. Refused: empty, a "%"
// anywhere (GLib then drops the entry silently), control characters or bytes
// that are not UTF-8 (desktop entries and XML cannot carry them).
Status PrepareProgramPath(std::string_view text, std::string& absolute);

enum class RemoveOutcome { NothingFound, Removed, Failed };

class Registrar {
 public:
  explicit Registrar(UserFolders folders) : folders_(std::move(folders)) {}

  // Writes every entry; each failure is reported on err and the others are
  // still written. Writing again replaces our entries.
  void Add(const std::string& program, std::ostream& err) const;

  // Removes exactly our entries. kFailed when something of ours remains.
  RemoveOutcome Remove(std::ostream& err) const;

  // The files that are wholly ours: scripts, service menus, Nemo action.
  std::vector<std::filesystem::path> OwnFiles() const;
  std::filesystem::path ThunarFile() const;

 private:
  // The list Thunar reads when the user has none: the first readable system
  // list, else an empty one.
  std::string StartingUcaDocument() const;
  Status AddThunarAction(const std::string& program) const;
  RemoveOutcome RemoveThunarAction(std::ostream& err) const;

  UserFolders folders_;
};

// The whole program: parameter text in, messages out. Always returns 0.
int RunAmbrel(std::string_view parameter, const EnvLookup& env, std::ostream& out,
              std::ostream& err);

}  // namespace tabulon::registrar
