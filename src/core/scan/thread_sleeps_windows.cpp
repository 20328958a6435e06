#include "core/scan/thread_sleeps.h"

namespace tabulon {

// Windows keeps no cheap per-thread count of waits: every slow file counts.
std::uint64_t ThreadSleepCount() {
  thread_local std::uint64_t calls = 0;
  return ++calls;
}

}  // namespace tabulon
