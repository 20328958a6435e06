/*
 * Splits and joins path text by the platform's separator rules, without touching the file system.
 */
#include "core/fs/path_text.h"

namespace tabulon {

std::string_view LastPathComponent(std::string_view path) {
  const std::size_t root = PathRootLength(path);
  std::size_t end = path.size();
  while (end > root && IsPathSeparator(path[end - 1])) --end;
  std::size_t begin = end;
  while (begin > root && !IsPathSeparator(path[begin - 1])) --begin;
  return path.substr(begin, end - begin);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && !IsPathSeparator(path.back())) path += PathSeparator();
  path += name;
  return path;
}

}  // namespace tabulon
