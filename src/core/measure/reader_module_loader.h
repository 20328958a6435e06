#pragma once
// Reader modules: readers whose libraries would slow every start of the
// programs (libcdr with ICU; qpdf with its TLS libraries; libheif with its
// codecs) live in modules beside the program, loaded on the first file that
// needs one. Not on Windows: there the readers are linked into the core.

#include <string>

namespace tabulon {

struct LoadedReaderModule {
  void* entry = nullptr;  // the entry symbol, to be cast to its function type
  std::string failure;    // why entry is null, starting with readerName
};

// Loads moduleName from the reader modules' folder beside the program (the
// same place relative to the program in the build folder and in an installed
// copy) and finds entrySymbol in it. The module stays loaded; each caller keeps
// the result so that a module is loaded once.
LoadedReaderModule LoadReaderModule(const char* moduleName, const char* entrySymbol, const char* readerName);

}  // namespace tabulon
