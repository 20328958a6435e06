#include "core/measure/jpeg_header_reader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "core/measure/exif_resolution_reader.h"

namespace tabulon {
namespace {

constexpr std::size_t kChunk = 4096;
// IFD0 sits at the start of an EXIF block; maker notes and the thumbnail that
// follow it can be tens of kilobytes and are read only when IFD0 reaches further.
constexpr std::size_t kExifPrefix = 4096;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

struct SourceManager {
  jpeg_source_mgr pub;
  FileSource* file;
  std::uint64_t position;  // file offset just past the bytes handed to libjpeg
  std::string* exif;       // receives the start of the first EXIF block
  std::uint64_t exifAt;    // where that block lies in the file
  std::size_t exifLength;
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
    if (src->position < file.head().size()) {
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

bool NextByte(j_decompress_ptr cinfo, unsigned& value) {
  jpeg_source_mgr* src = cinfo->src;
  if (src->bytes_in_buffer == 0 && !src->fill_input_buffer(cinfo)) return false;
  value = *src->next_input_byte++;
  --src->bytes_in_buffer;
  return true;
}

// A usable JFIF density makes EXIF irrelevant for every rule of measuring.
bool JfifDecides(j_decompress_ptr cinfo) {
  return cinfo->saw_JFIF_marker && (cinfo->density_unit == 1 || cinfo->density_unit == 2) &&
         cinfo->X_density > 0 && cinfo->Y_density > 0;
}

// APP1: the EXIF block is copied straight from the file (libjpeg's own marker
// saving copies byte by byte); every other APP1 is skipped unread.
boolean ProcessApp1(j_decompress_ptr cinfo) {
  unsigned high = 0, low = 0;
  if (!NextByte(cinfo, high) || !NextByte(cinfo, low)) return FALSE;
  unsigned length = high << 8 | low;
  if (length < 2) {
    cinfo->err->msg_code = JERR_BAD_LENGTH;
    cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
  }
  auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
  std::uint64_t dataAt = src->position - src->pub.bytes_in_buffer;
  std::size_t dataLength = length - 2;
  if (src->exif->empty() && dataLength > 6 && !JfifDecides(cinfo)) {
    char id[6];
    if (src->file->ReadAt(dataAt, 6, id) && std::memcmp(id, "Exif\0\0", 6) == 0) {
      src->exifAt = dataAt + 6;
      src->exifLength = dataLength - 6;
      std::size_t prefix = src->exifLength < kExifPrefix ? src->exifLength : kExifPrefix;
      src->exif->resize(prefix);
      if (!src->file->ReadAt(src->exifAt, prefix, src->exif->data())) src->exif->clear();
    }
  }
  // The reads above may have replaced the buffer libjpeg was reading from:
  // continue from the file offset after this marker.
  src->pub.bytes_in_buffer = 0;
  std::uint64_t size = src->file->size();
  src->position = dataLength > size - dataAt ? size : dataAt + dataLength;
  return TRUE;
}

// Kept apart from ReadJpegHeader so that nothing with a destructor lives in the
// frame that setjmp returns to.
bool ReadWithLibjpeg(FileSource& source, JpegHeader& header, std::string& exif,
                     jpeg_decompress_struct& cinfo, ErrorManager& error, SourceManager& src) {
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
  src.exif = &exif;
  src.exifAt = 0;
  src.exifLength = 0;
  cinfo.src = &src.pub;
  jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 1, ProcessApp1);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  header.width = cinfo.image_width;
  header.height = cinfo.image_height;
  header.densityUnit = cinfo.density_unit;
  header.xDensity = cinfo.X_density;
  header.yDensity = cinfo.Y_density;
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool ReadJpegHeader(FileSource& source, JpegHeader& header) {
  jpeg_decompress_struct cinfo;
  ErrorManager error;
  SourceManager src;
  std::string exif;
  header.exifXDpi = header.exifYDpi = 0;
  if (!ReadWithLibjpeg(source, header, exif, cinfo, error, src)) return false;
  if (exif.empty()) return true;
  bool found = ReadExifResolution(exif, header.exifXDpi, header.exifYDpi);
  bool complete = exif.size() == src.exifLength ||
                  (found && header.exifXDpi > 0 && header.exifYDpi > 0 && ExifIfd0Complete(exif));
  if (!complete) {
    exif.resize(src.exifLength);
    if (source.ReadAt(src.exifAt, src.exifLength, exif.data())) {
      ReadExifResolution(exif, header.exifXDpi, header.exifYDpi);
    }
  }
  return true;
}

}  // namespace tabulon
