// The CorelDRAW reader module's entry (tabulon-cdr-reader.so).
#include "core/measure/cdr_reader_module.h"

#include "core/measure/cdr_drawing_reader.h"

// Returns false for a null job or result, another ABI value, or null bytes with a nonzero size,
// which the loader reports as a reader of another build.
extern "C" __attribute__((visibility("default"))) bool tabulon_read_cdr_drawing(const tabulon::CdrReaderJob* job) {
  if (!job || job->abi != tabulon::kCdrReaderAbi || !job->result || (!job->bytes && job->size != 0)) return false;
  *job->result = tabulon::ReadCdrDrawing(job->bytes, job->size);
  return true;
}
