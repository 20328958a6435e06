#pragma once
// What each file manager is given: the texts of the per-user files that add
// the folder action, built from the program's path with each manager's own
// quoting. No file access here.

#include <string>
#include <string_view>

namespace tabulon::registrar {

// The menu caption, exactly as the Windows version of Tabulon shows it in the shell.
inline constexpr std::string_view kCaption = "用Orvane尺寸统计工具扫描...";
// Name of our service menu and Nemo action files, and our Thunar action's id.
inline constexpr std::string_view kActionId = "tabulon-scan-folder";
// A line every file we write carries: removal deletes only files holding it.
inline constexpr std::string_view kOwnerMark = "# Tabulon folder action, written by ambrel";

// The variables in which GNOME Files and Caja hand a script the chosen paths:
// absolute, each followed by a line feed, empty when nothing is chosen.
inline constexpr std::string_view kNautilusSelectionVariable = "NAUTILUS_SCRIPT_SELECTED_FILE_PATHS";
inline constexpr std::string_view kCajaSelectionVariable = "CAJA_SCRIPT_SELECTED_FILE_PATHS";

// Script for the GNOME Files or Caja Scripts menu, reading the selection from
// selection_variable (a shell variable name). The managers expand % codes in
// the arguments they pass, so the first listed path wins; without one, the
// first argument (relative to the working folder), else the working folder,
// which is the open folder. Starts the program with one absolute path.
std::string BuildFolderScript(std::string_view program, std::string_view selection_variable);

// The line that records how many folders above a file of ours (innermost
// first) ambrel made for it, so that removing the file removes them too when
// they are left empty.
std::string MadeFoldersLine(int count);
// The count that line holds in content; 0 without one.
int MadeFoldersOf(std::string_view content);

// KDE service menu for folders (Dolphin): one action, Exec="program" %f.
std::string BuildServiceMenu(std::string_view program);

// Nemo action for one selected folder: Exec="program" %F.
std::string BuildNemoAction(std::string_view program);

// One <action> element for Thunar's uca.xml, id kActionId, folders only.
std::string BuildThunarAction(std::string_view program);

}  // namespace tabulon::registrar
