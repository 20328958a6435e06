/*
 * Returns voluntary context switches where RUSAGE_THREAD exists; otherwise, or on failure, a
 * per-thread call counter.
 */
#include "core/scan/thread_sleeps.h"

#include <sys/resource.h>

namespace tabulon {

std::uint64_t ThreadSleepCount() {
#ifdef RUSAGE_THREAD
  struct rusage usage {};
  if (::getrusage(RUSAGE_THREAD, &usage) == 0) return static_cast<std::uint64_t>(usage.ru_nvcsw);
#endif
  thread_local std::uint64_t calls = 0;
  return ++calls;
}

}  // namespace tabulon
