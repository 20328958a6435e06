/*
 * Takes the install prefix by stripping the layout's relative binDir, part by part, from the end
 * of the executable's folder, then joins layout folders onto that prefix. Everything is lexical
 * except the final is_regular_file checks, where an error counts as no file. IsInstalledCopy
 * counts a copy as installed only when the desktop entry exists under that prefix.
 */
#include "core/app/install_layout.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace tabulon {

InstallLayout DefaultInstallLayout() {
  // The build's install macros fill binDir, docDir and desktopEntry in that order.
  return {TABULON_INSTALL_BINDIR, TABULON_INSTALL_DOCDIR, TABULON_INSTALL_DESKTOP_ENTRY};
}

std::filesystem::path InstallPrefix(const std::filesystem::path& executableDir,
                                    const InstallLayout& layout) {
  // Only an absolute executable folder and a non-empty binDir can give a prefix.
  if (executableDir.empty() || !executableDir.is_absolute() || layout.binDir.empty()) return {};
  std::filesystem::path dir = executableDir.lexically_normal();
  if (!dir.has_filename()) dir = dir.parent_path();  // "/usr/bin/" → "/usr/bin"
  const std::filesystem::path bin = layout.binDir.lexically_normal();
  if (bin.is_absolute()) return {};  // the build passes folders relative to the prefix

  std::vector<std::filesystem::path> tail;
  for (const auto& part : bin)
    if (!part.empty() && part != ".") tail.push_back(part);
  // A dir like "../bin" names no folder under a prefix.
  if (tail.empty() || std::find(tail.begin(), tail.end(), "..") != tail.end()) return {};
  // Compares from the last part: "/usr/local/bin" with binDir "bin" gives "/usr/local";
  // "/opt/t/lib/x" with "lib/x" matches "x", then "lib", and gives "/opt/t". Reaching the root
  // before every part has matched gives empty.
  for (auto it = tail.rbegin(); it != tail.rend(); ++it) {
    if (dir.filename() != *it || dir == dir.root_path()) return {};
    dir = dir.parent_path();
  }
  return dir;
}

std::filesystem::path InstalledPath(const std::filesystem::path& prefix,
                                    const std::filesystem::path& dir) {
  // An absolute layout folder ignores the prefix.
  return dir.is_absolute() ? dir : prefix / dir;
}

bool IsInstalledCopy(const std::filesystem::path& executableDir, const InstallLayout& layout) {
  const std::filesystem::path prefix = InstallPrefix(executableDir, layout);
  if (prefix.empty() || layout.desktopEntry.empty()) return false;
  std::error_code ec;
  // The error_code overload does not throw; a check that fails counts as not installed.
  return std::filesystem::is_regular_file(InstalledPath(prefix, layout.desktopEntry), ec);
}

}  // namespace tabulon
