#include "core/measure/cdr_chunk_walk.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace tabulon {
namespace {

constexpr std::uint32_t FourCC(const char (&code)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

class TreeWalk {
 public:
  explicit TreeWalk(std::uint64_t limit) : limit_(limit) {}

  CdrTreeCheck verdict = CdrTreeCheck::Fits;

  // The chunks of data, lists entered; false once a verdict is reached.
  bool Walk(const unsigned char* data, std::size_t size, const std::vector<std::uint32_t>& blocks, int depth) {
    if (depth > kCdrMaxNesting) return Stop(CdrTreeCheck::TooDeep);
    std::size_t pos = 0;
    while (pos < size) {
      while (pos < size && data[pos] == 0) ++pos;  // libcdr skips zero bytes between chunks
      if (size - pos < 8) return true;
      const std::uint32_t fourCC = U32(data + pos);
      std::uint64_t length = U32(data + pos + 4);
      if (length < blocks.size()) length = blocks[static_cast<std::size_t>(length)];
      const std::size_t body = pos + 8;
      const std::size_t end = length > size - body ? size : body + static_cast<std::size_t>(length);
      if ((fourCC == FourCC("RIFF") || fourCC == FourCC("LIST")) && end - body >= 4) {
        if (U32(data + body) == FourCC("cmpr")) {
          if (!WalkCompressed(data + body, end - body, depth)) return false;
        } else if (!Walk(data + body + 4, end - body - 4, blocks, depth + 1)) {
          return false;
        }
      }
      if (end == size) return true;
      pos = end;
    }
    return true;
  }

 private:
  bool Stop(CdrTreeCheck why) {
    verdict = why;
    return false;
  }

  // A compressed list from its type on: the packed size, 12 bytes, "CPng", two
  // numbers, the packed chunks, then the packed table of block lengths.
  bool WalkCompressed(const unsigned char* list, std::size_t size, int depth) {
    constexpr std::size_t kHeader = 28;
    if (size < kHeader || U32(list + 20) != FourCC("CPng")) return true;
    const std::uint32_t packed = U32(list + 4);
    if (packed > size - kHeader) return true;  // libcdr gets nothing to unpack
    std::vector<unsigned char> chunks, table;
    if (!Unpack(list + kHeader, packed, chunks) || !Unpack(list + kHeader + packed, size - kHeader - packed, table))
      return false;
    std::vector<std::uint32_t> blocks;
    blocks.reserve(table.size() / 4);
    for (std::size_t i = 0; i + 4 <= table.size(); i += 4) blocks.push_back(U32(table.data() + i));
    return Walk(chunks.data(), chunks.size(), blocks, depth + 1);
  }

  // Unpacks a zlib stream as libcdr does (up to its end or an error, keeping
  // what came out), within what is left of kCdrMaxUnpacked.
  bool Unpack(const unsigned char* in, std::size_t size, std::vector<unsigned char>& out) {
    if (size == 0) return true;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return true;
    stream.next_in = const_cast<unsigned char*>(in);
    stream.avail_in = static_cast<uInt>(size > UINT32_MAX ? UINT32_MAX : size);
    unsigned char chunk[65536];
    int status = Z_OK;
    do {
      stream.next_out = chunk;
      stream.avail_out = sizeof chunk;
      status = inflate(&stream, Z_NO_FLUSH);
      if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR) {
        out.clear();  // libcdr keeps nothing of a stream that fails
        break;
      }
      const std::size_t got = sizeof chunk - stream.avail_out;
      unpacked_ += got;
      if (unpacked_ > limit_) {
        inflateEnd(&stream);
        return Stop(CdrTreeCheck::UnpacksTooLarge);
      }
      out.insert(out.end(), chunk, chunk + got);
    } while (stream.avail_out == 0);
    inflateEnd(&stream);
    return true;
  }

  std::uint64_t limit_;
  std::uint64_t unpacked_ = 0;
};

}  // namespace

std::uint64_t CdrUnpackLimit(std::size_t size) {
  return std::min(kCdrMaxUnpacked, std::max(kCdrUnpackFloor, kCdrUnpackRatio * size));
}

CdrTreeCheck CheckCdrTree(const unsigned char* bytes, std::size_t size) {
  TreeWalk walk(CdrUnpackLimit(size));
  walk.Walk(bytes, size, {}, 0);
  return walk.verdict;
}

}  // namespace tabulon
