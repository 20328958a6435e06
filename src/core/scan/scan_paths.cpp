/*
 * Prepares a typed scan folder and the labels of its pictures' folders, using the core's
 * separators and root lengths.
 */
#include "core/scan/scan_paths.h"

#include <algorithm>

#include "core/fs/path_text.h"

namespace tabulon {

std::string NormalizeScanRoot(std::string_view folder) {
  // At least one byte is kept, so "/" never becomes empty.
  const std::size_t keep = std::max<std::size_t>(1, PathRootLength(folder));
  while (folder.size() > keep && IsPathSeparator(folder.back())) folder.remove_suffix(1);
  return std::string(folder);
}

std::string ScanRootPrefix(std::string_view root) {
  std::size_t end = root.size();
  while (end > 0 && !IsPathSeparator(root[end - 1])) --end;
  return std::string(root.substr(0, end));
}

std::string FolderLabel(std::string_view folder, std::string_view rootPrefix) {
  if (folder.substr(0, rootPrefix.size()) == rootPrefix) folder.remove_prefix(rootPrefix.size());
  return std::string(folder);
}

}  // namespace tabulon
