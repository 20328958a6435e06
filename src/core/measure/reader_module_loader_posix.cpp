// LoadReaderModule: dlopen of a module in TABULON_READER_MODULE_DIR, relative to
// the program's folder.
#include <dlfcn.h>

#include <filesystem>

#include "core/fs/path_text.h"
#include "core/measure/reader_module_loader.h"
#include "core/settings/settings_dir.h"

namespace tabulon {

LoadedReaderModule LoadReaderModule(const char* moduleName, const char* entrySymbol, const char* readerName) {
  LoadedReaderModule loaded;
  const std::filesystem::path exeDir = ExecutableDir();
  if (exeDir.empty()) {
    loaded.failure = std::string(readerName) + " not found: the program's folder is unknown";
    return loaded;
  }
  const std::filesystem::path module = (exeDir / TABULON_READER_MODULE_DIR / moduleName).lexically_normal();
  // An absolute path: dlopen never searches the library path for it.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    loaded.failure = std::string(readerName) + " not available: " + (why ? why : PathText(module).c_str());
    return loaded;
  }
  loaded.entry = ::dlsym(handle, entrySymbol);
  if (!loaded.entry) loaded.failure = std::string(readerName) + " not available: " + PathText(module) + " has no reader";
  return loaded;
}

}  // namespace tabulon
