/*
 * Finds the help page by taking the install prefix from the executable's folder and checking that
 * docDir/README.md under it is a regular file; any error from that check counts as no file.
 */
#include "core/app/home_page.h"

#include <system_error>

namespace tabulon {

std::filesystem::path HomePagePath(const std::filesystem::path& executableDir,
                                   const InstallLayout& layout) {
  const std::filesystem::path prefix = InstallPrefix(executableDir, layout);
  if (prefix.empty() || layout.docDir.empty()) return {};
  std::filesystem::path readme = InstalledPath(prefix, layout.docDir) / kReadmeFileName;
  std::error_code ec;
  return std::filesystem::is_regular_file(readme, ec) ? readme : std::filesystem::path();
}

}  // namespace tabulon
