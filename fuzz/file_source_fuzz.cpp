// A file's bytes and a sequence of ranges read from them: every range the
// source gives back is exactly those bytes, ranges outside the file are
// refused, and the bytes fetched never pass the read budget.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/measure/file_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first half of the input is the file, the second half the reads.
  const std::size_t fileSize = size / 2;
  std::string_view file(reinterpret_cast<const char*>(data), fileSize);
  tabulon::FileSource source(file);
  const std::uint8_t* op = data + fileSize;
  const std::uint8_t* end = data + size;
  while (end - op >= 6) {
    // Offsets and lengths reach past the file now and then.
    std::uint64_t offset = (std::uint64_t{op[0]} << 16 | std::uint64_t{op[1]} << 8 | op[2]) *
                           (op[5] & 0x80 ? 64 : 1);
    std::size_t length = static_cast<std::size_t>(op[3] << 8 | op[4]);
    op += 6;
    std::string_view view;
    const bool inside = offset <= fileSize && length <= fileSize - offset;
    if (source.View(offset, length, view)) {
      if (!inside || view.size() != length || view != file.substr(offset, length)) std::abort();
    }
    if (source.bytes_fetched() > tabulon::FileSource::kReadBudget) std::abort();
  }
  return 0;
}
