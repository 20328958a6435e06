// ReadCdrDrawingInModule: the CorelDRAW reader module, loaded once and kept.
#include "core/measure/cdr_reader_module.h"
#include "core/app/program_module.h"

namespace tabulon {

DocumentPages ReadCdrDrawingInModule(const unsigned char* bytes, std::size_t size) {
  // Once, whichever thread comes first.
  static const LoadedProgramModule module = LoadProgramModule(kCdrReaderModuleName, kCdrReaderEntry);
  if (!module.entry) return UnreadableDocument("CorelDRAW reader not available: " + module.failure);
  DocumentPages result;
  const CdrReaderJob job{kCdrReaderAbi, bytes, size, &result};
  if (!reinterpret_cast<CdrReaderEntry>(module.entry)(&job)) return UnreadableDocument("CorelDRAW reader of another build");
  return result;
}

}  // namespace tabulon
