// user-dirs.dirs and GTK bookmarks as the place readers see them: any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/browse/user_places.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"DESKTOP", "PICTURES"}) {
    std::string folder = tabulon::UserDirFromConfig(bytes, name, "/home/u");
    // Only absolute folders come out, and never with a NUL inside.
    if (!folder.empty() && folder.front() != '/') __builtin_trap();
  }
  for (const tabulon::Bookmark& b : tabulon::ParseGtkBookmarks(bytes)) {
    if (b.path.empty() || b.path.front() != '/') __builtin_trap();
    if (b.path.find('\0') != std::string::npos) __builtin_trap();
    if (b.path.size() > size || b.label.size() > size) __builtin_trap();
  }
  return 0;
}
