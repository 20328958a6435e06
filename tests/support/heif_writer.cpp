/*
 * Encodes a generated gradient picture with libheif into HEIC (HEVC) or AVIF (AV1), held in a
 * string. MakeHeif finds an encoder for the format and fills one interleaved RGB or RGBA plane. It
 * then encodes with the layout's orientation, attaches the EXIF block if one is given, and writes
 * through Append into the result. The result is empty if encoding, the EXIF attach or the write
 * fails, and also when no encoder is found.
 */
#include "support/heif_writer.h"

#include <libheif/heif.h>

#include <cstdint>

// The HEVC encoder behind libheif keeps allocations of every encoder it starts,
// which the tests cannot release: LeakSanitizer leaves that library out. Only
// programs that write HEIF fixtures link this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\n"; }

namespace tabulon::test {
namespace {

// The writer callback: user is the string handed to heif_context_write, and every block is
// appended to it.
heif_error Append(heif_context*, const void* data, size_t size, void* user) {
  static_cast<std::string*>(user)->append(static_cast<const char*>(data), size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

}  // namespace

std::string MakeHeif(const HeifLayout& layout) {
  std::string out;
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  const heif_compression_format format = layout.avif ? heif_compression_AV1 : heif_compression_HEVC;
  // Without an encoder for the format, only the context exists yet, so only the context is freed.
  if (heif_context_get_encoder_for_format(context, format, &encoder).code != heif_error_Ok) {
    heif_context_free(context);
    return out;
  }
  heif_encoder_set_lossy_quality(encoder, 50);
  const bool deep = layout.bitDepth > 8;
  // Deep samples take two little-endian bytes each, matching the *_LE chroma.
  const heif_chroma chroma = deep ? (layout.alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
                                  : (layout.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
  heif_image* image = nullptr;
  heif_image_create(layout.width, layout.height, heif_colorspace_RGB, chroma, &image);
  heif_image_add_plane(image, heif_channel_interleaved, layout.width, layout.height, layout.bitDepth);
  int stride = 0;
  std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  const int channels = layout.alpha ? 4 : 3;
  const int bytesPerSample = deep ? 2 : 1;
  for (int y = 0; y < layout.height; ++y) {
    // x counts samples rather than pixels, so the channels of one pixel differ by 7.
    for (int x = 0; x < layout.width * channels; ++x) {
      // For example, x = 10, y = 2 gives 76; the modulus keeps deep values within 10 bits.
      const int value = (x * 7 + y * 3) % (deep ? 1024 : 256);
      // Rows are reached through stride because the plane's rows may be longer than the samples
      // they hold.
      std::uint8_t* sample = plane + y * stride + x * bytesPerSample;
      sample[0] = static_cast<std::uint8_t>(value & 0xFF);
      if (deep) sample[1] = static_cast<std::uint8_t>(value >> 8);
    }
  }
  heif_encoding_options* options = heif_encoding_options_alloc();
  options->image_orientation = static_cast<heif_orientation>(layout.orientation);
  heif_image_handle* handle = nullptr;
  if (heif_context_encode_image(context, image, encoder, options, &handle).code == heif_error_Ok) {
    bool ok = true;
    if (!layout.exif.empty()) {
      ok = heif_context_add_exif_metadata(context, handle, layout.exif.data(), static_cast<int>(layout.exif.size()))
               .code == heif_error_Ok;
    }
    heif_writer writer{1, Append};
    // A failed EXIF attach or write clears any partial output, so callers only ever see complete
    // files or nothing.
    if (!ok || heif_context_write(context, &writer, &out).code != heif_error_Ok) out.clear();
    heif_image_handle_release(handle);
  }
  heif_encoding_options_free(options);
  heif_image_release(image);
  heif_encoder_release(encoder);
  heif_context_free(context);
  return out;
}

}  // namespace tabulon::test
