#pragma once
// The command line: at most one meaningful argument, the start folder.

#include <filesystem>
#include <string>
#include <vector>

namespace tabulon {

// The first argument after the program name that does not begin with "-"; later
// arguments are ignored and switches have no effect. An argument beginning with
// "/" is an absolute path here, not a switch. Empty when there is none. The
// arguments are raw bytes: a name that is not valid UTF-8 keeps its bytes.
std::filesystem::path StartFolderFromArguments(const std::vector<std::string>& args);

}  // namespace tabulon
