#include "core/measure/png_header_reader.h"
#include "core/units.h"

#include <csetjmp>

#include <png.h>

namespace tabulon {
namespace {

struct ReadState {
  FileSource* file;
  std::uint64_t position;
  std::uint64_t nextChunk;  // where the next chunk header starts
};

constexpr std::uint64_t kSignatureBytes = 8;

std::uint32_t Be32(const png_byte* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Ancillary chunks other than pHYs say nothing about the size or resolution:
// text chunks with an image editor's history can be megabytes.
bool SkippedUnread(const png_byte* type) {
  const bool ancillary = (type[0] & 0x20) != 0;
  return ancillary && !(type[0] == 'p' && type[1] == 'H' && type[2] == 'Y' && type[3] == 's');
}

void ErrorFn(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WarningFn(png_structp, png_const_charp) {}

// libpng reads each chunk header as one 8-byte read at the chunk's start. A
// chunk that does not matter is stepped over by its length, so that libpng
// never sees it and the read budget counts only what is read.
void ReadFn(png_structp png, png_bytep out, size_t length) {
  auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
  const bool chunkHeader = length == 8 && state->position == state->nextChunk;
  for (;;) {
    if (!state->file->ReadAt(state->position, length, out)) png_error(png, "short read");
    if (!chunkHeader) break;
    const std::uint64_t chunkBytes = 12 + std::uint64_t{Be32(out)};
    state->nextChunk = state->position + chunkBytes;
    // A length beyond 2^31 - 1 is libpng's to refuse.
    if (Be32(out) > PNG_UINT_31_MAX || !SkippedUnread(out + 4)) break;
    state->position = state->nextChunk;
  }
  state->position += length;
}

// Chunks between IHDR and IDAT that would be decompressed or copied for nothing.
const png_byte kIgnored[] =
    "iCCP\0" "iTXt\0" "tEXt\0" "zTXt\0" "eXIf\0" "sPLT\0" "tIME\0" "bKGD\0" "hIST\0"
    "cHRM\0" "gAMA\0" "sBIT\0" "sRGB\0" "oFFs\0" "pCAL\0" "sCAL\0" "tRNS\0";

struct Result {
  png_uint_32 width, height, xPpm, yPpm;
  int unit;
  bool hasPhys;
};

// Nothing with a destructor may live in this frame: libpng leaves it by longjmp.
bool ReadWithLibpng(ReadState& state, Result& result) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarningFn);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &state, ReadFn);
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnored,
                              static_cast<int>(sizeof kIgnored / 5));
  png_read_info(png, info);
  result.width = png_get_image_width(png, info);
  result.height = png_get_image_height(png, info);
  result.hasPhys = png_get_pHYs(png, info, &result.xPpm, &result.yPpm, &result.unit) != 0;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool ReadPngHeader(FileSource& source, PictureHeader& header) {
  ReadState state{&source, 0, kSignatureBytes};
  Result r{};
  if (!ReadWithLibpng(state, r)) return false;
  header.pixelWidth = r.width;
  header.pixelHeight = r.height;
  header.xDpi = header.yDpi = 0;
  if (r.hasPhys && r.unit == PNG_RESOLUTION_METER && r.xPpm > 0 && r.yPpm > 0) {
    header.xDpi = r.xPpm * kMetresPerInch;
    header.yDpi = r.yPpm * kMetresPerInch;
  }
  return true;
}

}  // namespace tabulon
