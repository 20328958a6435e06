#include "core/measure/jpeg_header_reader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace tabulon {
namespace {

constexpr std::size_t kChunk = 4096;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

struct SourceManager {
  jpeg_source_mgr pub;
  FileSource* file;
  std::uint64_t position;  // file offset just past the bytes handed to libjpeg
};

const JOCTET kFakeEoi[2] = {0xFF, JPEG_EOI};

void ErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
void EmitMessage(j_common_ptr, int) {}
void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
  FileSource& file = *src->file;
  std::string_view bytes;
  if (src->position < file.size()) {
    std::uint64_t left = file.size() - src->position;
    std::size_t length = left < kChunk ? static_cast<std::size_t>(left) : kChunk;
    if (src->position + length <= file.head().size()) {
      // Hand over the rest of the first block in one piece.
      length = file.head().size() - static_cast<std::size_t>(src->position);
    }
    if (file.View(src->position, length, bytes)) {
      src->pub.next_input_byte = reinterpret_cast<const JOCTET*>(bytes.data());
      src->pub.bytes_in_buffer = bytes.size();
      src->position += bytes.size();
      return TRUE;
    }
  }
  // End of file (or a read error): an EOI lets libjpeg fail cleanly on a
  // truncated header.
  src->pub.next_input_byte = kFakeEoi;
  src->pub.bytes_in_buffer = sizeof kFakeEoi;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
  auto skip = static_cast<std::size_t>(count);
  if (skip <= src->pub.bytes_in_buffer) {
    src->pub.next_input_byte += skip;
    src->pub.bytes_in_buffer -= skip;
    return;
  }
  // Skipped marker data is never read from the file.
  std::uint64_t beyond = skip - src->pub.bytes_in_buffer;
  src->pub.bytes_in_buffer = 0;
  std::uint64_t size = src->file->size();
  src->position = beyond > size - src->position ? size : src->position + beyond;
}

bool IsExifMarker(const jpeg_saved_marker_ptr marker) {
  return marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 &&
         std::memcmp(marker->data, "Exif\0\0", 6) == 0;
}

// Kept apart from ReadJpegHeader so that nothing with a destructor lives in the
// frame that setjmp returns to.
bool ReadWithLibjpeg(FileSource& source, JpegHeader& header, jpeg_decompress_struct& cinfo,
                     ErrorManager& error, SourceManager& src, const JOCTET*& exif,
                     unsigned& exif_length) {
  cinfo.err = jpeg_std_error(&error.pub);
  error.pub.error_exit = ErrorExit;
  error.pub.emit_message = EmitMessage;
  error.pub.output_message = OutputMessage;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  src.pub.init_source = InitSource;
  src.pub.fill_input_buffer = FillInputBuffer;
  src.pub.skip_input_data = SkipInputData;
  src.pub.resync_to_restart = jpeg_resync_to_restart;
  src.pub.term_source = TermSource;
  src.pub.next_input_byte = nullptr;
  src.pub.bytes_in_buffer = 0;
  src.file = &source;
  src.position = 0;
  cinfo.src = &src.pub;
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  header.width = cinfo.image_width;
  header.height = cinfo.image_height;
  header.densityUnit = cinfo.density_unit;
  header.xDensity = cinfo.X_density;
  header.yDensity = cinfo.Y_density;
  exif = nullptr;
  exif_length = 0;
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    if (IsExifMarker(m)) {
      exif = m->data + 6;
      exif_length = m->data_length - 6;
      break;
    }
  }
  return true;
}

}  // namespace

bool ReadJpegHeader(FileSource& source, JpegHeader& header) {
  jpeg_decompress_struct cinfo;
  ErrorManager error;
  SourceManager src;
  const JOCTET* exif = nullptr;
  unsigned exif_length = 0;
  if (!ReadWithLibjpeg(source, header, cinfo, error, src, exif, exif_length)) return false;
  // The saved marker lives in libjpeg's pool until the decompressor is destroyed.
  if (exif) {
    header.exif.assign(reinterpret_cast<const char*>(exif), exif_length);
  } else {
    header.exif.clear();
  }
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace tabulon
