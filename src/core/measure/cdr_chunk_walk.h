#pragma once
// A walk over the chunk tree of a CorelDRAW RIFF file before libcdr reads it.
// libcdr follows the tree by recursion and unpacks compressed lists without a
// limit: a tree nested thousands deep would overflow the stack, and a small
// compressed list can unpack to gigabytes. Such files are refused here.

#include <cstddef>
#include <cstdint>

namespace tabulon {

// The deepest nesting of lists accepted (drawings nest groups a few dozen deep).
inline constexpr int kCdrMaxNesting = 200;
// The most bytes all compressed lists of a file may unpack to, together:
// kCdrUnpackRatio times the file's size, at least kCdrUnpackFloor, at most
// kCdrMaxUnpacked. Drawings compress a few times over; a file made to unpack a
// thousandfold is stopped early.
inline constexpr std::uint64_t kCdrMaxUnpacked = 256u << 20;
inline constexpr std::uint64_t kCdrUnpackFloor = 16u << 20;
inline constexpr std::uint64_t kCdrUnpackRatio = 100;

// What a file of size bytes may unpack to.
std::uint64_t CdrUnpackLimit(std::size_t size);

enum class CdrTreeCheck { Fits, TooDeep, UnpacksTooLarge };

// Walks bytes (a RIFF tree) as libcdr will: into every list, through every
// compressed list (whose chunk lengths are indexes into its block table).
// Damage that libcdr stops at on its own (a length past the end, a stream that
// does not unpack) ends that part of the walk without a verdict.
CdrTreeCheck CheckCdrTree(const unsigned char* bytes, std::size_t size);

}  // namespace tabulon
