#pragma once
// Where an installed Tabulon keeps its parts, relative to the install prefix, and
// how a running copy finds out whether it is installed or portable (a build folder,
// a copied folder): the rules that depend on it (settings folder, home page) look
// only at where the executable lives, never at paths fixed when it was built.

#include <filesystem>

namespace tabulon {

struct InstallLayout {
  std::filesystem::path binDir;        // executables, e.g. "bin"
  std::filesystem::path docDir;        // README and docs, e.g. "share/doc/tabulon"
  // A file only an installed copy has: "share/applications/<id>.desktop"; on
  // Windows the uninstaller, "Uninstall.exe".
  std::filesystem::path desktopEntry;
};

// The layout this build installs with (from the build's install folders).
InstallLayout DefaultInstallLayout();

// The prefix whose binDir is executableDir ("/usr" for "/usr/bin" and "bin"), or
// empty when executableDir does not end with binDir.
std::filesystem::path InstallPrefix(const std::filesystem::path& executableDir,
                                    const InstallLayout& layout);

// A folder of the layout under prefix (an absolute folder stays as it is).
std::filesystem::path InstalledPath(const std::filesystem::path& prefix,
                                    const std::filesystem::path& dir);

// True when the executable sits in the binDir of a prefix that holds our desktop
// entry: a copy put there by the install step or the package, as opposed to a
// build folder or a portable folder.
bool IsInstalledCopy(const std::filesystem::path& executableDir, const InstallLayout& layout);

}  // namespace tabulon
