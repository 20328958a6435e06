/*
 * Finds the start folder: the first argument after the program name that is neither empty nor
 * begins with "-", made into a path that keeps its bytes.
 */
#include "core/app/command_line.h"

#include "core/fs/path_text.h"

namespace tabulon {

std::filesystem::path StartFolderFromArguments(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].empty() || args[i][0] == '-') continue;
    return PathFromText(args[i]);
  }
  return {};
}

}  // namespace tabulon
