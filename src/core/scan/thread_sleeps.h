#pragma once
// Whether the calling thread slept, waiting on a disk, the network or a lock,
// rather than only running or waiting for a core. A file that took long to
// measure because its storage is slow made the thread sleep; one whose thread
// was only preempted on a busy machine did not.

#include <cstdint>

namespace tabulon {

// The calling thread's count of sleeps so far (its voluntary context switches).
// Where the system keeps no such count, every call returns a new value, so every
// slow file counts as one that waited on its storage.
std::uint64_t ThreadSleepCount();

}  // namespace tabulon
