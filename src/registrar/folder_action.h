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

// Script for the GNOME Files and Caja Scripts menus. It receives the selection
// as paths relative to its working folder (or nothing on a background click)
// and starts the program with one absolute folder path.
std::string BuildFolderScript(std::string_view program);

// KDE service menu for folders (Dolphin): one action, Exec="program" %f.
std::string BuildServiceMenu(std::string_view program);

// Nemo action for one selected folder: Exec="program" %F.
std::string BuildNemoAction(std::string_view program);

// One <action> element for Thunar's uca.xml, id kActionId, folders only.
std::string BuildThunarAction(std::string_view program);

}  // namespace tabulon::registrar
