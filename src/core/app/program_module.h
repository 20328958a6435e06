#pragma once
// Modules the programs load on first need (cmake: tabulon_program_module): code
// whose libraries would slow every start of the programs. Not on Windows, where
// that code is linked in.

#include <string>

namespace tabulon {

struct LoadedProgramModule {
  void* entry = nullptr;  // the entry symbol, to be cast to its function type
  std::string failure;    // why entry is null: the loader's message, or a missing entry
};

// Loads moduleName from the modules' folder beside the program and finds
// entrySymbol in it. The module stays loaded; callers keep the result, so that
// each module is loaded once.
LoadedProgramModule LoadProgramModule(const char* moduleName, const char* entrySymbol);

}  // namespace tabulon
