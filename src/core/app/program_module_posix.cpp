// LoadProgramModule: dlopen of a module in TABULON_MODULE_DIR, relative to the
// program's folder.
#include <dlfcn.h>

#include <filesystem>

#include "core/app/program_module.h"
#include "core/fs/path_text.h"
#include "core/settings/settings_dir.h"

namespace tabulon {

LoadedProgramModule LoadProgramModule(const char* moduleName, const char* entrySymbol) {
  LoadedProgramModule loaded;
  const std::filesystem::path exeDir = ExecutableDir();
  if (exeDir.empty()) {
    loaded.failure = std::string("cannot find the program's folder to load ") + moduleName;
    return loaded;
  }
  const std::filesystem::path module = (exeDir / TABULON_MODULE_DIR / moduleName).lexically_normal();
  // An absolute path: dlopen never searches the library path for it.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    loaded.failure = why ? why : PathText(module) + ": cannot be loaded";
    return loaded;
  }
  loaded.entry = ::dlsym(handle, entrySymbol);
  if (!loaded.entry) loaded.failure = PathText(module) + " has no " + entrySymbol;
  return loaded;
}

}  // namespace tabulon
