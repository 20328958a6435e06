// ReadCdrDrawingInModule: loads the CorelDRAW reader module from its place beside
// the program (TABULON_CDR_MODULE_DIR, relative to the program's folder, the
// same in the build folder and in an installed copy) once, and keeps it loaded.
#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "core/measure/cdr_reader_module.h"
#include "core/settings/settings_dir.h"
#include "core/fs/path_text.h"

namespace tabulon {
namespace {

struct LoadedModule {
  CdrReaderEntry entry = nullptr;
  std::string failure;  // why entry is null
};

LoadedModule Load() {
  LoadedModule loaded;
  const std::filesystem::path exeDir = ExecutableDir();
  if (exeDir.empty()) {
    loaded.failure = "CorelDRAW reader not found: the program's folder is unknown";
    return loaded;
  }
  const std::filesystem::path module = (exeDir / TABULON_CDR_MODULE_DIR / kCdrReaderModuleName).lexically_normal();
  // An absolute path: dlopen never searches the library path for it.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    loaded.failure = std::string("CorelDRAW reader not available: ") + (why ? why : PathText(module).c_str());
    return loaded;
  }
  loaded.entry = reinterpret_cast<CdrReaderEntry>(::dlsym(handle, kCdrReaderEntry));
  if (!loaded.entry) loaded.failure = "CorelDRAW reader not available: " + PathText(module) + " has no reader";
  return loaded;
}

}  // namespace

DocumentPages ReadCdrDrawingInModule(const unsigned char* bytes, std::size_t size) {
  static const LoadedModule module = Load();  // once, whichever thread comes first
  if (!module.entry) return UnreadableDocument(module.failure);
  DocumentPages result;
  const CdrReaderJob job{kCdrReaderAbi, bytes, size, &result};
  if (!module.entry(&job)) return UnreadableDocument("CorelDRAW reader of another build");
  return result;
}

}  // namespace tabulon
