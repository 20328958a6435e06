#include "core/scan/scan_paths.h"

namespace tabulon {

std::string NormalizeScanRoot(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return std::string(folder);
}

std::string ScanRootPrefix(std::string_view root) {
  std::size_t slash = root.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(root.substr(0, slash + 1));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string FolderLabel(std::string_view folder, std::string_view rootPrefix) {
  if (folder.substr(0, rootPrefix.size()) == rootPrefix) folder.remove_prefix(rootPrefix.size());
  return std::string(folder);
}

}  // namespace tabulon
