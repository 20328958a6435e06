#include "core/measure/heif_header_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/measure/exif_resolution_reader.h"
#include "core/measure/heif_box_reader.h"
#include "core/measure/pdf_heif_reader_module.h"

namespace tabulon {

bool LooksLikeHeif(std::string_view head) {
  // The major brands of an ftyp box libheif reads (or knows and refuses); the
  // module asks libheif itself before it reads the boxes.
  static constexpr std::array<std::string_view, 12> kBrands = {
      "heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "msf1", "avif", "avis", "vvic"};
  if (head.size() < 12 || head.substr(4, 4) != "ftyp") return false;
  return std::find(kBrands.begin(), kBrands.end(), head.substr(8, 4)) != kBrands.end();
}

HeifPicture ReadHeifPicture(FileSource& source) {
  if (!LooksLikeHeif(source.head())) return {};
  HeifBoxes boxes = ReadHeifBoxesInModule(ReaderInputOf(source));
  HeifPicture picture;
  if (boxes.status == HeifBoxes::Status::NotThisKind) return picture;
  if (boxes.status == HeifBoxes::Status::Unreadable) {
    picture.status = HeifPicture::Status::Unreadable;
    picture.detail = std::move(boxes.detail);
    return picture;
  }
  picture.header.pixelWidth = boxes.width;
  picture.header.pixelHeight = boxes.height;
  double xDpi = 0, yDpi = 0;
  if (!boxes.exif.empty() && ReadExifResolution(boxes.exif, xDpi, yDpi)) {
    picture.header.xDpi = xDpi;
    picture.header.yDpi = yDpi;
  }
  // Bits per pixel: the bit depth × (3 colour channels + alpha).
  const int channels = boxes.alpha ? 4 : 3;
  picture.colorDepth = boxes.lumaBits > 0 ? static_cast<double>(boxes.lumaBits * channels) : 24.0;
  picture.status = HeifPicture::Status::Measured;
  return picture;
}

}  // namespace tabulon
