// ReadCdrDrawingInModule: the CorelDRAW reader module, loaded once and kept.
#include "core/measure/cdr_reader_module.h"
#include "core/measure/reader_module_loader.h"

namespace tabulon {

DocumentPages ReadCdrDrawingInModule(const unsigned char* bytes, std::size_t size) {
  // Once, whichever thread comes first.
  static const LoadedReaderModule module = LoadReaderModule(kCdrReaderModuleName, kCdrReaderEntry, "CorelDRAW reader");
  if (!module.entry) return UnreadableDocument(module.failure);
  DocumentPages result;
  const CdrReaderJob job{kCdrReaderAbi, bytes, size, &result};
  if (!reinterpret_cast<CdrReaderEntry>(module.entry)(&job)) return UnreadableDocument("CorelDRAW reader of another build");
  return result;
}

}  // namespace tabulon
