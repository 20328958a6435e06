#pragma once
// What the core hands the CorelDRAW reader module (tabulon-cdr-reader.so). Both
// are built from this tree; kCdrReaderAbi tells a module of another build from
// one that fits.

#include <cstddef>

#include "core/measure/document_pages.h"

namespace tabulon {

// Changed whenever CdrReaderJob or a type it points to changes.
inline constexpr int kCdrReaderAbi = 1;
inline constexpr const char* kCdrReaderEntry = "tabulon_read_cdr_drawing";
inline constexpr const char* kCdrReaderModuleName = "tabulon-cdr-reader.so";

struct CdrReaderJob {
  int abi = kCdrReaderAbi;
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  DocumentPages* result = nullptr;
};

// The module's entry: fills job->result; false for a job of another build.
using CdrReaderEntry = bool (*)(const CdrReaderJob* job);

// The module, loaded on the first call (by any thread) and kept: the pages of
// the bytes, or Unreadable with why the module could not be loaded.
DocumentPages ReadCdrDrawingInModule(const unsigned char* bytes, std::size_t size);

}  // namespace tabulon
