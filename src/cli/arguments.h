#pragma once
// The program's arguments as UTF-8 (raw bytes on POSIX systems).

#include <string>
#include <vector>

namespace tabulon::cli {

// The arguments after the program name. On Windows they come from the UTF-16
// command line (argv holds them in the ANSI code page), and the console is
// switched to UTF-8 output.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace tabulon::cli
