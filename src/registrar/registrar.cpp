/*
 * Writes and removes the folder action for each file manager in the user's own folders.
 * FindUserFolders turns HOME and the XDG variables into UserFolders, PrepareProgramPath checks the
 * program path, and RunAmbrel then drives a Registrar that either writes every entry or removes
 * them. A whole file counts as ours only when it holds kOwnerMark, and each one carries a record
 * of how many folders its first write created, so removal can take back just those folders.
 * Thunar's uca.xml is shared with the user, so only our action inside it is replaced or cut out,
 * and the file is size-checked and scanned before any rewrite.
 */
#include "registrar/registrar.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>

#include "core/fs/atomic_file.h"
#include "registrar/command_line.h"
#include "registrar/folder_action.h"
#include "registrar/quoting.h"
#include "registrar/uca_document.h"
#include "registrar/user_account.h"

namespace tabulon::registrar {

namespace fs = std::filesystem;

namespace {

// A uca.xml larger than this is not a list of menu actions.
constexpr std::uintmax_t kMaxUcaBytes = 16u << 20;

// Empty for an unset, empty or relative value, so callers fall back to the default folder; for
// example XDG_DATA_HOME=share is ignored.
fs::path AbsoluteEnv(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  if (value && value[0] == '/') return fs::path(value);
  return {};
}

// Every file of ours sits two folders below the data or config folder
// ("nautilus/scripts", "kio/servicemenus", ...); those two are the ones ambrel
// may make for it, and remove again.
constexpr int kOwnFolderDepth = 2;

// One whole file to write: its place, its text before the made-folders line is appended, and the
// permission bits set after writing.
struct OwnFile {
  fs::path path;
  std::string content;
  fs::perms mode;
};

// The content of path when it is a regular file carrying our mark.
bool ReadOurFile(const fs::path& path, std::string& content) {
  // symlink_status does not follow links, so a link, even one to a marked file, is never read as
  // ours.
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(path, ec))) return false;
  ReadResult read = ReadWholeFile(path);
  if (!read || read.value().find(kOwnerMark) == std::string::npos) return false;
  content = std::move(read).value();
  return true;
}

// How many of the folders holding path, innermost first, do not exist yet.
int MissingFolders(const fs::path& path) {
  // Example: for .../nautilus/scripts/x with neither folder present, scripts and nautilus are both
  // not_found and the result is 2; with nautilus present it stops at 1. Counting ends at
  // kOwnFolderDepth, so the data or config folder above is never counted.
  int missing = 0;
  fs::path dir = path.parent_path();
  for (; missing < kOwnFolderDepth; dir = dir.parent_path(), ++missing) {
    std::error_code ec;
    if (fs::symlink_status(dir, ec).type() != fs::file_type::not_found) break;
  }
  return missing;
}

// Removes up to count folders holding path, innermost first, while they are empty.
void RemoveEmptyFolders(const fs::path& path, int count) {
  fs::path dir = path.parent_path();
  // Stops at the first folder that is not an empty real directory or cannot be removed, so that
  // folder and every one above it are kept.
  for (int i = 0; i < std::min(count, kOwnFolderDepth); ++i, dir = dir.parent_path()) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(dir, ec)) || !fs::is_empty(dir, ec) || ec) return;
    if (!fs::remove(dir, ec)) return;
  }
}

Status WriteOwnFile(const OwnFile& file) {
  // A rewrite keeps the record of the folders the first write made.
  std::string previous;
  // Counted before create_directories below, which would otherwise make every folder look present
  // and record 0.
  const int made = ReadOurFile(file.path, previous) ? MadeFoldersOf(previous) : MissingFolders(file.path);
  std::error_code ec;
  fs::create_directories(file.path.parent_path(), ec);
  if (ec) return Status::Error(file.path.parent_path().string() + ": " + ec.message());
  if (Status st = WriteFileAtomically(file.path, file.content + MadeFoldersLine(made)); !st) return st;
  // The mode is applied after each write, so a rewrite also resets bits changed since the last
  // one.
  fs::permissions(file.path, file.mode, ec);
  if (ec) return Status::Error(file.path.string() + ": " + ec.message());
  return Status::Ok();
}

// Deletes path when it is a regular file carrying our mark.
RemoveOutcome RemoveOwnFile(const fs::path& path, std::ostream& err) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path, ec);
  // A missing path, a link or a folder is taken as not ours rather than as a failure.
  if (ec || !fs::is_regular_file(st)) return RemoveOutcome::NothingFound;
  ReadResult read = ReadWholeFile(path);
  if (!read) {
    err << "ambrel: " << read.error().message << '\n';
    return RemoveOutcome::Failed;
  }
  const std::string& content = read.value();
  // An unmarked file at one of our paths belongs to the user and is left alone.
  if (content.find(kOwnerMark) == std::string::npos) return RemoveOutcome::NothingFound;
  if (!fs::remove(path, ec) || ec) {
    err << "ambrel: " << path.string() << ": " << (ec ? ec.message() : "not removed") << '\n';
    return RemoveOutcome::Failed;
  }
  // Takes back only the folders the first write recorded making; for example 2 removes scripts and
  // then nautilus when both are empty.
  RemoveEmptyFolders(path, MadeFoldersOf(content));
  return RemoveOutcome::Removed;
}

// The file behind a link: a uca.xml kept in a dotfiles repository stays a link.
fs::path Target(const fs::path& path) {
  std::error_code ec;
  // Only a link is resolved; on a resolution error the link path itself is used.
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    fs::path resolved = fs::weakly_canonical(path, ec);
    if (!ec) return resolved;
  }
  return path;
}

// Reads a uca.xml that exists: false with a message when it cannot be used.
bool ReadUca(const fs::path& path, std::string& content, std::string& problem) {
  std::error_code ec;
  // The size is checked before reading, so an oversized file is never loaded.
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    problem = ec.message();
    return false;
  }
  if (size > kMaxUcaBytes) {
    problem = "too large for a list of actions";
    return false;
  }
  ReadResult read = ReadWholeFile(path);
  if (!read) {
    problem = "cannot be read";
    return false;
  }
  content = std::move(read).value();
  return true;
}

}  // namespace

Status FindUserFolders(const EnvLookup& env, UserFolders& folders) {
  fs::path home = AbsoluteEnv(env, "HOME");
  // The account entry is consulted only when HOME is unset or relative.
  if (home.empty()) home = AccountHomeFolder();
  folders.dataHome = AbsoluteEnv(env, "XDG_DATA_HOME");
  folders.configHome = AbsoluteEnv(env, "XDG_CONFIG_HOME");
  // When both XDG values are absolute, no home folder is needed at all.
  if ((folders.dataHome.empty() || folders.configHome.empty()) && home.empty())
    return Status::Error("no home folder (HOME is not set)");
  if (folders.dataHome.empty()) folders.dataHome = home / ".local" / "share";
  if (folders.configHome.empty()) folders.configHome = home / ".config";

  folders.configDirs.clear();
  std::string dirs = env("XDG_CONFIG_DIRS") ? env("XDG_CONFIG_DIRS") : "";
  std::size_t start = 0;
  // Splits on ':' and keeps only absolute entries; the <= lets the text after the last colon be
  // taken too. Example: "/etc/xdg::rel:/opt/x" yields /etc/xdg and /opt/x, and an unset variable
  // yields one empty piece, which is skipped.
  while (start <= dirs.size()) {
    std::size_t colon = dirs.find(':', start);
    if (colon == std::string::npos) colon = dirs.size();
    std::string dir = dirs.substr(start, colon - start);
    if (!dir.empty() && dir[0] == '/') folders.configDirs.emplace_back(dir);
    start = colon + 1;
  }
  if (folders.configDirs.empty()) folders.configDirs.emplace_back("/etc/xdg");
  return Status::Ok();
}

Status PrepareProgramPath(std::string_view text, std::string& absolute) {
  if (text.empty()) return Status::Error("no program path after \"AddReg-\"");
  std::error_code ec;
  // Relative text is joined to the current folder; for example bin/t run in /home/u gives
  // /home/u/bin/t.
  fs::path path = fs::absolute(fs::path(std::string(text)), ec);
  if (ec) return Status::Error(std::string(text) + ": " + ec.message());
  // Not normalised: ".." after a link does not lead where it reads.
  absolute = path.string();
  if (absolute.find('%') != std::string::npos)
    return Status::Error(absolute + ": a \"%\" in the program's path makes file managers drop the entry");
  if (!IsPlainUtf8(absolute))
    return Status::Error("the program's path holds control characters or is not UTF-8");
  return Status::Ok();
}

// Add relies on this order: it pairs paths[0] to paths[4] with their contents by index.
std::vector<fs::path> Registrar::OwnFiles() const {
  std::string desktop_name(kActionId);
  desktop_name += ".desktop";
  std::string nemo_name(kActionId);
  nemo_name += ".nemo_action";
  const std::string caption(kCaption);
  return {
      folders_.dataHome / "nautilus" / "scripts" / caption,
      folders_.configHome / "caja" / "scripts" / caption,
      folders_.dataHome / "kio" / "servicemenus" / desktop_name,
      folders_.dataHome / "kservices5" / "ServiceMenus" / desktop_name,
      folders_.dataHome / "nemo" / "actions" / nemo_name,
  };
}

fs::path Registrar::ThunarFile() const { return folders_.configHome / "Thunar" / "uca.xml"; }

void Registrar::Add(const std::string& program, std::ostream& err) const {
  const std::vector<fs::path> paths = OwnFiles();
  // rwxr-xr-x for the scripts and service menus; kPlain below is rw-r--r--.
  constexpr fs::perms kExecutable = fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec;
  constexpr fs::perms kPlain =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  const std::string service_menu = BuildServiceMenu(program);
  // Service menus are executable: newer KDE trusts only those.
  const OwnFile files[] = {
      {paths[0], BuildFolderScript(program, kNautilusSelectionVariable), kExecutable},
      {paths[1], BuildFolderScript(program, kCajaSelectionVariable), kExecutable},
      {paths[2], service_menu, kExecutable}, {paths[3], service_menu, kExecutable},
      {paths[4], BuildNemoAction(program), kPlain},
  };
  // Each file is still tried after another fails, and Thunar's list is updated last.
  for (const OwnFile& file : files) {
    if (Status st = WriteOwnFile(file); !st) err << "ambrel: " << st.message << '\n';
  }
  if (Status st = AddThunarAction(program); !st) err << "ambrel: " << st.message << '\n';
}

std::string Registrar::StartingUcaDocument() const {
  // Takes the first config dir whose list is a regular file, within the size limit, and scans as a
  // uca.xml; any other is skipped without a message.
  for (const fs::path& dir : folders_.configDirs) {
    fs::path system = dir / "Thunar" / "uca.xml";
    std::error_code ec;
    std::string text, problem;
    UcaLayout layout;
    if (fs::is_regular_file(system, ec) && ReadUca(system, text, problem) && ScanUcaDocument(text, layout))
      return text;
  }
  return EmptyUcaDocument();
}

Status Registrar::AddThunarAction(const std::string& program) const {
  const fs::path path = Target(ThunarFile());
  std::error_code ec;
  std::string current;
  // An existing list that cannot be read stops here without writing; only a missing one starts
  // from the system list.
  if (fs::exists(fs::symlink_status(path, ec))) {
    std::string problem;
    if (!ReadUca(path, current, problem)) return Status::Error(path.string() + ": " + problem);
  } else {
    // Start from the system's list, so Thunar's default actions stay visible.
    current = StartingUcaDocument();
  }
  std::string updated;
  // PutUcaAction refuses text it cannot scan, so such a file is not rewritten.
  if (!PutUcaAction(current, kActionId, BuildThunarAction(program), updated))
    return Status::Error(path.string() + ": not a Thunar action list; left unchanged");
  fs::create_directories(path.parent_path(), ec);
  if (ec) return Status::Error(path.parent_path().string() + ": " + ec.message());
  return WriteFileAtomically(path, updated);
}

RemoveOutcome Registrar::RemoveThunarAction(std::ostream& err) const {
  const fs::path path = Target(ThunarFile());
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return RemoveOutcome::NothingFound;
  std::string current, problem;
  if (!ReadUca(path, current, problem)) {
    err << "ambrel: " << path.string() << ": " << problem << '\n';
    return RemoveOutcome::Failed;
  }
  std::string updated;
  switch (RemoveUcaAction(current, kActionId, updated)) {
    case UcaRemoval::NotFound:
      return RemoveOutcome::NothingFound;
    case UcaRemoval::Unreadable:
      // Ours may be in there, but a file we cannot read is not rewritten.
      if (current.find(kActionId) == std::string::npos) return RemoveOutcome::NothingFound;
      err << "ambrel: " << path.string() << ": not a readable Thunar action list; left unchanged\n";
      return RemoveOutcome::Failed;
    case UcaRemoval::Removed:
      break;
  }
  // What is left is the list Thunar shows when the user has none: the file is
  // one AddReg started, so it goes, with its folder when nothing else is there.
  if (path == ThunarFile() && updated == StartingUcaDocument()) {
    if (!fs::remove(path, ec) || ec) {
      err << "ambrel: " << path.string() << ": " << (ec ? ec.message() : "not removed") << '\n';
      return RemoveOutcome::Failed;
    }
    RemoveEmptyFolders(path, 1);
    return RemoveOutcome::Removed;
  }
  if (Status st = WriteFileAtomically(path, updated); !st) {
    err << "ambrel: " << st.message << '\n';
    return RemoveOutcome::Failed;
  }
  return RemoveOutcome::Removed;
}

RemoveOutcome Registrar::Remove(std::ostream& err) const {
  bool removed = false;
  bool failed = false;
  // Across all entries Failed outranks Removed, which outranks NothingFound; every entry is still
  // tried.
  auto note = [&](RemoveOutcome outcome) {
    removed = removed || outcome == RemoveOutcome::Removed;
    failed = failed || outcome == RemoveOutcome::Failed;
  };
  for (const fs::path& path : OwnFiles()) note(RemoveOwnFile(path, err));
  note(RemoveThunarAction(err));
  if (failed) return RemoveOutcome::Failed;
  return removed ? RemoveOutcome::Removed : RemoveOutcome::NothingFound;
}

int RunAmbrel(std::string_view parameter, const EnvLookup& env, std::ostream& out,
              std::ostream& err) {
  const RegistrarCommand command = ParseRegistrarCommand(parameter);
  // No recognised command: nothing is changed and nothing is printed.
  if (command.action == RegistrarAction::None) return 0;
  UserFolders folders;
  if (Status st = FindUserFolders(env, folders); !st) {
    err << "ambrel: " << st.message << "; nothing was changed\n";
    return 0;
  }
  const Registrar registrar(folders);
  if (command.action == RegistrarAction::Add) {
    std::string program;
    if (Status st = PrepareProgramPath(command.path, program); !st) {
      err << "ambrel: " << st.message << "; nothing was changed\n";
      return 0;
    }
    // Only a warning; the entries are still written.
    if (!IsExecutableFile(program))
      err << "ambrel: warning: " << program << " is not an executable file\n";
    registrar.Add(program, err);
    return 0;
  }
  // These are the same two messages the registry version prints on out.
  switch (registrar.Remove(err)) {
    case RemoveOutcome::NothingFound: out << "Key not found.\n"; break;
    case RemoveOutcome::Failed: out << "Error opening key.\n"; break;
    case RemoveOutcome::Removed: break;
  }
  return 0;
}

}  // namespace tabulon::registrar
