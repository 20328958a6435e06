/*
 * Decodes the primary image of a HEIF-family file into a QImage that fits inside fit. The file is
 * read whole into memory. libheif objects are held in unique_ptrs with custom deleters, so every
 * early return frees them, image first, then handle, then context.
 */
#include "gui/pages/heif_picture.h"

#include <QFile>

#include <libheif/heif.h>

#include <memory>

#include "gui/app/path_io.h"

namespace tabulon {
namespace {

// The biggest HEIF file read for display.
constexpr qint64 kMaxHeifBytes = qint64{256} << 20;

struct ContextFree {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
  void operator()(heif_image* i) const { heif_image_release(i); }
};

}  // namespace

QImage DecodeHeifPicture(const std::filesystem::path& path, QSize fit) {
  std::unique_ptr<QFile> file = OpenFileForReading(path);
  // Files over 256 MiB are refused before their bytes are read.
  if (!file || file->size() > kMaxHeifBytes) return {};
  const QByteArray bytes = file->readAll();
  std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  if (!context) return {};
  // The context reads the buffer without copying it. bytes is declared before context, so the
  // buffer outlives the context.
  if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(),
                                                 static_cast<size_t>(bytes.size()), nullptr).code != heif_error_Ok)
    return {};
  heif_image_handle* rawHandle = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) return {};
  std::unique_ptr<heif_image_handle, HandleFree> handle(rawHandle);
  // The size the header claims is checked before a pixel is decoded.
  const qint64 pixels = qint64{heif_image_handle_get_width(handle.get())} * heif_image_handle_get_height(handle.get());
  if (pixels <= 0 || pixels > kMaxHeifDisplayPixels) return {};
  heif_image* rawImage = nullptr;
  if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
      heif_error_Ok)
    return {};
  std::unique_ptr<heif_image, ImageFree> image(rawImage);
  const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
  int stride = 0;
  const uint8_t* data = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  if (!data || width <= 0 || height <= 0) return {};
  // view wraps libheif's pixels without owning them, so both returns below build new images before
  // image is released.
  const QImage view(data, width, height, stride, QImage::Format_RGBA8888);
  // A picture already inside fit keeps its size; only a larger one is shrunk, keeping its ratio.
  if (width <= fit.width() && height <= fit.height()) return view.copy();
  return view.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace tabulon
