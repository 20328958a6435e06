/*
 * Exposes a FileSource as a ReaderInput: its size, its head block, and a plain function that casts
 * the opaque pointer back to call ReadAt.
 */
#include "core/measure/reader_input.h"

#include "core/measure/file_source.h"

namespace tabulon {
namespace {

bool ReadAtSource(void* source, std::uint64_t offset, std::size_t length, void* out) {
  return static_cast<FileSource*>(source)->ReadAt(offset, length, out);
}

}  // namespace

ReaderInput ReaderInputOf(FileSource& source) {
  const std::string_view head = source.head();
  return ReaderInput{source.size(), head.data(), head.size(), ReadAtSource, &source};
}

}  // namespace tabulon
