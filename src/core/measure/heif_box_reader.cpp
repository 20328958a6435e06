/*
 * Reads a HEIF picture's size, EXIF block, luma bit depth and alpha flag through libheif. libheif
 * fetches bytes through kReader, whose callbacks move a position over the core's ReaderInput, so
 * every request passes its ReadAt and size bounds. ReadHeifBoxes first asks libheif whether the
 * head is a HEIF type at all, then opens the primary image handle. The context and handle are
 * owned by unique_ptr deleters, so each early return frees them.
 */
#include "core/measure/heif_box_reader.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace tabulon {
namespace {

// libheif's view of the file: every read goes through the core's source, so
// the read budget holds whatever the boxes claim.
struct SourceReader {
  // Held by reference, so a SourceReader must not outlive the input given to ReadHeifBoxes.
  const ReaderInput& input;
  std::uint64_t position = 0;
};

std::int64_t Position(void* user) { return static_cast<std::int64_t>(static_cast<SourceReader*>(user)->position); }

// libheif expects 0 for success. A failed ReadAt returns 1 and leaves the position where it was.
int Read(void* data, size_t size, void* user) {
  auto* reader = static_cast<SourceReader*>(user);
  if (!reader->input.ReadAt(reader->position, size, data)) return 1;
  reader->position += size;
  return 0;
}

// Seeking to exactly the size, the end of the file, is allowed; a negative position or one past
// the size fails.
int Seek(std::int64_t position, void* user) {
  auto* reader = static_cast<SourceReader*>(user);
  if (position < 0 || static_cast<std::uint64_t>(position) > reader->input.size) return 1;
  reader->position = static_cast<std::uint64_t>(position);
  return 0;
}

// The whole file is available from the start, so the answer only compares target with the size.
heif_reader_grow_status WaitForFileSize(std::int64_t target, void* user) {
  auto* reader = static_cast<SourceReader*>(user);
  return target >= 0 && static_cast<std::uint64_t>(target) <= reader->input.size
             ? heif_reader_grow_status_size_reached
             : heif_reader_grow_status_size_beyond_eof;
}

// The leading 1 is the reader API version, followed by the four callbacks.
const heif_reader kReader{1, Position, Read, Seek, WaitForFileSize};

struct ContextFree {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
  void operator()(const heif_image_handle* h) const { heif_image_handle_release(h); }
};

// The largest EXIF block read: a resolution sits in IFD0, near its start.
constexpr std::size_t kMaxExifBytes = 1u << 20;

// The TIFF data of the primary picture's EXIF block; empty when there is none.
std::string ReadExif(const heif_image_handle* handle) {
  heif_item_id id = 0;
  // Only the first Exif block of the primary picture is asked for.
  if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1) return {};
  const std::size_t size = heif_image_handle_get_metadata_size(handle, id);
  if (size < 4 || size > kMaxExifBytes) return {};
  std::string block(size, '\0');
  if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) return {};
  // The block starts with the offset of the TIFF header behind these 4 bytes.
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  // A big-endian offset; for example, bytes 00 00 00 06 put the TIFF data at byte 4 + 6 = 10 of
  // the block.
  const std::uint32_t offset = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                               std::uint32_t{bytes[2]} << 8 | bytes[3];
  // size - 4 cannot underflow because size ≥ 4 was checked; an offset of exactly size - 4 yields
  // an empty string.
  if (offset > size - 4) return {};
  return block.substr(4 + offset);
}

HeifBoxes Unreadable(const char* detail) {
  HeifBoxes boxes;
  boxes.status = HeifBoxes::Status::Unreadable;
  boxes.detail = detail;
  return boxes;
}

// libheif's check is given at most 4096 bytes of the head; fewer than 12 bytes cannot hold a box
// header and its brand.
bool KnownToLibheif(std::string_view head) {
  if (head.size() < 12) return false;
  const heif_filetype_result type = heif_check_filetype(reinterpret_cast<const std::uint8_t*>(head.data()),
                                                        static_cast<int>(std::min<std::size_t>(head.size(), 4096)));
  return type == heif_filetype_yes_supported || type == heif_filetype_yes_unsupported;
}

}  // namespace

HeifBoxes ReadHeifBoxes(const ReaderInput& input) {
  // A head libheif does not know returns a default-built HeifBoxes, not the Unreadable result of
  // the failures below.
  if (!KnownToLibheif(input.headBytes())) return {};
  std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  if (!context) return Unreadable("out of memory");
  SourceReader reader{input};
  if (heif_context_read_from_reader(context.get(), &kReader, &reader, nullptr).code != heif_error_Ok)
    return Unreadable("damaged HEIF file");
  heif_image_handle* rawHandle = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
    return Unreadable("HEIF file without a primary picture");
  std::unique_ptr<const heif_image_handle, HandleFree> handle(rawHandle);
  HeifBoxes boxes;
  // The size after the rotation and mirror properties (and the crop).
  boxes.width = heif_image_handle_get_width(handle.get());
  boxes.height = heif_image_handle_get_height(handle.get());
  if (boxes.width <= 0 || boxes.height <= 0) return Unreadable("HEIF picture without a size");
  boxes.exif = ReadExif(handle.get());
  // A negative depth reported by libheif is stored as 0.
  boxes.lumaBits = std::max(0, heif_image_handle_get_luma_bits_per_pixel(handle.get()));
  boxes.alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  boxes.status = HeifBoxes::Status::Read;
  return boxes;
}

}  // namespace tabulon
