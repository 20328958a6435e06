/*
 * Decodes a JPEG with libjpeg into 0xFFRRGGBB words at a reduced DCT scale. It reads either from a
 * RegularFile in 64 KiB chunks or from a byte span in memory. Both entry points set up a Session
 * with the error, source and progress callbacks (Prepare), pick a fill routine, then call Decode,
 * which holds the setjmp target. Any libjpeg error, a warning in EmitMessage's list, too many
 * scans, an over-budget header or a cancel request longjmps back into Decode, which destroys the
 * decompressor and records the outcome.
 */
#include "core/browse/jpeg_display_decoder.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

namespace tabulon {

// Example: for a 4000x3000 picture and a 600x400 target, n=1 gives 500x375, which is too small,
// and n=2 gives 1000x750, so the result is 2. Rounding up makes a width of 1001 at n=1 become 126.
int JpegScaleEighths(std::uint32_t storedWidth, std::uint32_t storedHeight,
                     std::uint32_t targetWidth, std::uint32_t targetHeight) {
  if (targetWidth == 0 || targetHeight == 0) return 8;
  for (int n = 1; n < 8; ++n) {
    // libjpeg rounds scaled sizes up.
    const std::uint64_t w = (std::uint64_t{storedWidth} * n + 7) / 8;
    const std::uint64_t h = (std::uint64_t{storedHeight} * n + 7) / 8;
    if (w >= targetWidth && h >= targetHeight) return n;
  }
  return 8;
}

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// An end-of-image marker handed to libjpeg once the input is used up.
const JOCTET kFakeEoi[2] = {0xFF, JPEG_EOI};

// Everything libjpeg's callbacks reach. It holds no object with a destructor:
// the callbacks leave by longjmp.
struct Session {
  // Must stay the first member: SessionOf casts the error manager's address back to the Session.
  jpeg_error_mgr err;
  jpeg_source_mgr src;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  const RegularFile* file = nullptr;
  // File offset of the next read. SkipInput may move it past bytes that were never read.
  std::uint64_t position = 0;
  JOCTET* chunk = nullptr;
  const DecodeCancelled* cancelled = nullptr;
  int maxScans = 0;
  // These two flags tell Decode's setjmp branch which outcome to report; with neither set, the
  // outcome is Damaged.
  bool wasCancelled = false;
  bool overBudget = false;
};

Session& SessionOf(j_common_ptr cinfo) {
  // err is the first member: the error manager's address is the session's.
  return *reinterpret_cast<Session*>(cinfo->err);
}

// Never returns into libjpeg: control resumes at the setjmp in Decode, which then sees a nonzero
// value.
[[noreturn]] void ErrorExit(j_common_ptr cinfo) { std::longjmp(SessionOf(cinfo).jump, 1); }

// Warnings that mean the entropy-coded data is damaged or cut short: such a
// picture is not shown half decoded, and a file cut after its header (a
// picture bomb of a few hundred bytes) ends here at once.
void EmitMessage(j_common_ptr cinfo, int level) {
  // Negative levels are libjpeg warnings; trace messages (level 0 and up) are ignored, as are
  // warnings not listed below.
  if (level >= 0) return;
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      ErrorExit(cinfo);
    default:
      break;
  }
}
// Silences libjpeg's default printing of messages.
void OutputMessage(j_common_ptr) {}

// libjpeg calls this periodically while decoding. input_scan_number grows with each scan of a
// progressive file, so maxScans caps the passes over the coefficients.
void Progress(j_common_ptr cinfo) {
  Session& s = SessionOf(cinfo);
  const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > s.maxScans) ErrorExit(cinfo);
  // The std::function is checked for emptiness before it is called.
  if (s.cancelled && *s.cancelled && (*s.cancelled)()) {
    s.wasCancelled = true;
    ErrorExit(cinfo);
  }
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// Reads up to kChunk bytes at position into the session's buffer. A result of zero or less raises
// JWRN_JPEG_EOF, which EmitMessage turns into a longjmp.
boolean FillFromFile(j_decompress_ptr cinfo) {
  Session& s = SessionOf(reinterpret_cast<j_common_ptr>(cinfo));
  const long long got = s.file->ReadSome(s.position, kChunk, reinterpret_cast<char*>(s.chunk));
  if (got <= 0) {
    WARNMS(cinfo, JWRN_JPEG_EOF);
    s.src.next_input_byte = kFakeEoi;
    s.src.bytes_in_buffer = 2;
    return TRUE;
  }
  s.position += static_cast<std::uint64_t>(got);
  s.src.next_input_byte = s.chunk;
  s.src.bytes_in_buffer = static_cast<std::size_t>(got);
  return TRUE;
}

// The whole byte span was handed over as the first buffer, so a refill request means the data ran
// out, just like end of file.
boolean FillFromMemory(j_decompress_ptr cinfo) {
  WARNMS(cinfo, JWRN_JPEG_EOF);
  cinfo->src->next_input_byte = kFakeEoi;
  cinfo->src->bytes_in_buffer = 2;
  return TRUE;
}

// Example: with 100 bytes buffered and a skip of 300, the buffer is emptied and, for a file,
// position advances by 200 without reading.
void SkipInput(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& src = *cinfo->src;
  Session& s = SessionOf(reinterpret_cast<j_common_ptr>(cinfo));
  auto left = static_cast<std::uint64_t>(count);
  if (left <= src.bytes_in_buffer) {
    src.next_input_byte += left;
    src.bytes_in_buffer -= static_cast<std::size_t>(left);
    return;
  }
  left -= src.bytes_in_buffer;
  src.bytes_in_buffer = 0;
  if (s.file) s.position += left;  // skipped unread; a read past the end gives EOF
  else (void)src.fill_input_buffer(cinfo);
}

// Bytes the whole-picture coefficient arrays of a multi-scan JPEG take.
std::uint64_t CoefficientBytes(const jpeg_decompress_struct& cinfo) {
  // Example: a grey 4000x3000 picture with 1x1 sampling has 500x375 blocks, so 500*375*64*2 =
  // 24,000,000 bytes with 2-byte coefficients.
  std::uint64_t total = 0;
  for (int c = 0; c < cinfo.num_components; ++c) {
    const jpeg_component_info& comp = cinfo.comp_info[c];
    const auto roundUp = [](std::uint64_t v, std::uint64_t m) { return (v + m - 1) / m * m; };
    // Rounded up to a multiple of the sampling factor: 251 blocks at factor 2 count as 252.
    const std::uint64_t w = roundUp(comp.width_in_blocks, static_cast<std::uint64_t>(comp.h_samp_factor));
    const std::uint64_t h = roundUp(comp.height_in_blocks, static_cast<std::uint64_t>(comp.v_samp_factor));
    total += w * h * DCTSIZE2 * sizeof(JCOEF);
  }
  return total;
}

// CMYK as stored, to 0xFFRRGGBB in place. Adobe's files store the inks
// inverted (255 = no ink); others store them plainly.
void CmykRowToRgb(std::uint32_t* row, std::uint32_t width, bool inverted) {
  // Reads each pixel as bytes C, M, Y, K in memory order, as libjpeg wrote them, then overwrites
  // the same four bytes with one word.
  auto* bytes = reinterpret_cast<std::uint8_t*>(row);
  for (std::uint32_t x = 0; x < width; ++x) {
    std::uint8_t* p = bytes + 4 * std::size_t{x};
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    // Plain values are turned into the inverted form so that one formula serves both. Example: no
    // cyan and no black (255, 255) gives r = 255.
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    const unsigned r = c * k / 255, g = m * k / 255, b = y * k / 255;
    row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
  }
}

// The output colour space whose 4-byte pixels read as 0xAARRGGBB words.
constexpr J_COLOR_SPACE kWordColorSpace =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Fills out, which lives in the caller: this frame holds nothing a longjmp
// could skip the destruction of.
void Decode(Session& s, jpeg_decompress_struct& cinfo, DisplayTarget target,
            const JpegDisplayLimits& limits, JpegDisplayPicture& out) {
  // Cancellation takes precedence over the budget, and the budget over damage.
  if (setjmp(s.jump)) {
    jpeg_destroy_decompress(&cinfo);
    out.outcome = s.wasCancelled  ? JpegDecodeOutcome::Cancelled
                  : s.overBudget ? JpegDecodeOutcome::OverBudget
                                 : JpegDecodeOutcome::Damaged;
    // A failed decode returns no pixels, but storedWidth and storedHeight keep whatever the header
    // gave.
    out.pixels = {};
    out.width = out.height = 0;
    return;
  }
  // Created after setjmp, so errors during creation land in the branch above. Prepare has already
  // set cinfo.err, which creation needs.
  jpeg_create_decompress(&cinfo);
  cinfo.src = &s.src;
  cinfo.progress = &s.progress;
  // libjpeg's own allocations stop at the budget too.
  cinfo.mem->max_memory_to_use = static_cast<long>(limits.budgetBytes);
  jpeg_read_header(&cinfo, TRUE);
  out.storedWidth = cinfo.image_width;
  out.storedHeight = cinfo.image_height;
  // Pixel count of the stored picture, checked against maxPixels whatever the scale.
  const std::uint64_t pixels = std::uint64_t{cinfo.image_width} * cinfo.image_height;
  const int n = JpegScaleEighths(cinfo.image_width, cinfo.image_height, target.width, target.height);
  cinfo.scale_num = static_cast<unsigned>(n);
  cinfo.scale_denom = 8;
  cinfo.dct_method = JDCT_IFAST;
  cinfo.do_fancy_upsampling = FALSE;
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  // libjpeg hands YCCK over as CMYK; CmykRowToRgb finishes the conversion row by row.
  cinfo.out_color_space = cmyk ? JCS_CMYK : kWordColorSpace;
  // Fixes output_width and output_height so the budget check and the buffer size are known before
  // any pixel is decoded.
  jpeg_calc_output_dimensions(&cinfo);
  const std::uint64_t outBytes = std::uint64_t{cinfo.output_width} * cinfo.output_height * 4;
  // Only a multi-scan file keeps whole-picture coefficients; a sequential file is charged only for
  // its output.
  const std::uint64_t coefficients = jpeg_has_multiple_scans(&cinfo) ? CoefficientBytes(cinfo) : 0;
  // Example: 4000x3000 at 1/8 scale gives 500x375x4 = 750,000 output bytes, plus 24,000,000 if a
  // grey picture is progressive.
  if (pixels > limits.maxPixels || outBytes + coefficients > limits.budgetBytes) {
    s.overBudget = true;
    ErrorExit(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  // 0 would mean no limit at all.
  cinfo.mem->max_memory_to_use = static_cast<long>(std::max<std::uint64_t>(1, limits.budgetBytes - outBytes));
  jpeg_start_decompress(&cinfo);
  out.width = cinfo.output_width;
  out.height = cinfo.output_height;
  // One allocation for the whole output; each row's address goes straight to libjpeg.
  out.pixels.resize(std::size_t{out.width} * out.height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(out.pixels.data() + std::size_t{cinfo.output_scanline} * out.width);
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const std::uint32_t y = cinfo.output_scanline;
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) ERREXIT(&cinfo, JERR_INPUT_EMPTY);
    // The Adobe marker selects inverted inks.
    if (cmyk) CmykRowToRgb(out.pixels.data() + std::size_t{y} * out.width, out.width, cinfo.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  out.outcome = JpegDecodeOutcome::Decoded;
}

void Prepare(Session& s, jpeg_decompress_struct& cinfo, const DecodeCancelled& cancelled,
             const JpegDisplayLimits& limits) {
  cinfo.err = jpeg_std_error(&s.err);
  s.err.error_exit = ErrorExit;
  s.err.emit_message = EmitMessage;
  s.err.output_message = OutputMessage;
  s.src.init_source = InitSource;
  s.src.term_source = TermSource;
  s.src.skip_input_data = SkipInput;
  s.src.resync_to_restart = jpeg_resync_to_restart;
  s.src.bytes_in_buffer = 0;
  s.src.next_input_byte = nullptr;
  s.progress.progress_monitor = Progress;
  s.cancelled = &cancelled;
  s.maxScans = limits.maxScans;
}

}  // namespace

JpegDisplayPicture DecodeJpegForDisplay(const RegularFile& file, DisplayTarget target,
                                        const DecodeCancelled& cancelled,
                                        const JpegDisplayLimits& limits) {
  // Allocated outside Session so Session needs no destructor. The longjmp lands inside Decode, so
  // unique_ptr frees the buffer after Decode returns, whether it succeeded or failed.
  auto chunk = std::make_unique<JOCTET[]>(kChunk);
  Session s;
  jpeg_decompress_struct cinfo{};
  Prepare(s, cinfo, cancelled, limits);
  s.file = &file;
  s.chunk = chunk.get();
  // Prepare left the buffer empty, so libjpeg's first request calls FillFromFile at position 0.
  s.src.fill_input_buffer = FillFromFile;
  JpegDisplayPicture out;
  Decode(s, cinfo, target, limits, out);
  return out;
}

JpegDisplayPicture DecodeJpegForDisplay(std::string_view bytes, DisplayTarget target,
                                        const DecodeCancelled& cancelled,
                                        const JpegDisplayLimits& limits) {
  Session s;
  jpeg_decompress_struct cinfo{};
  Prepare(s, cinfo, cancelled, limits);
  s.src.fill_input_buffer = FillFromMemory;
  // The span is the only buffer libjpeg sees and must outlive the call. s.file stays null, which
  // is how SkipInput tells the two sources apart.
  s.src.next_input_byte = reinterpret_cast<const JOCTET*>(bytes.data());
  s.src.bytes_in_buffer = bytes.size();
  JpegDisplayPicture out;
  Decode(s, cinfo, target, limits, out);
  return out;
}

}  // namespace tabulon
