// Folder listings are outside input: whatever the names, the natural order must
// stay a strict total order (std::sort relies on it) and the label and path
// rules must keep every byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/fs/path_text.h"
#include "core/scan/natural_order.h"
#include "core/scan/scan_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> names;
  while (names.size() < 12) {
    std::size_t cut = input.find('\n');
    names.push_back(input.substr(0, cut));
    if (cut == std::string_view::npos) break;
    input.remove_prefix(cut + 1);
  }
  using tabulon::NaturalLess;
  for (std::string_view a : names) {
    if (NaturalLess(a, a)) std::abort();
    for (std::string_view b : names) {
      if (a != b && NaturalLess(a, b) == NaturalLess(b, a)) std::abort();
      for (std::string_view c : names) {
        if (NaturalLess(a, b) && NaturalLess(b, c) && !NaturalLess(a, c)) std::abort();
      }
    }
  }
  std::string root = tabulon::NormalizeScanRoot(names[0]);
  std::string prefix = tabulon::ScanRootPrefix(root);
  for (std::string_view name : names) {
    std::string path = tabulon::JoinPath(root, name);
    if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0)
      std::abort();
    std::string label = tabulon::FolderLabel(path, prefix);
    if (label.size() > path.size()) std::abort();
  }
  return 0;
}
