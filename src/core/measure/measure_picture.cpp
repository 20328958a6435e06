/*
 * Measures one picture file, or every page of a document, and says why when it cannot.
 * MeasurePicture and MeasurePictureAt open a FileSource and pass it to MeasureOpened.
 * MeasureOpened turns an open failure into a MeasureFailure code. Otherwise a head that no picture
 * format claims goes to the document reader, then the HEIF reader. After that, JPEG rules chosen
 * by the file name's extension apply, and the general reader comes last. Raster sizes are pixels
 * divided by dots per inch; vector pages are points at 72 per inch.
 */
#include "core/fs/path_text.h"
#include "core/measure/measure_picture.h"
#include "core/units.h"

#include <array>
#include <string>
#include <string_view>

#include "core/fs/atomic_file.h"
#include "core/measure/document_reader.h"
#include "core/measure/file_source.h"
#include "core/measure/general_picture_reader.h"
#ifdef TABULON_HAVE_PDF_HEIF
#include "core/measure/heif_header_reader.h"
#endif
#include "core/measure/jpeg_header_reader.h"

namespace tabulon {
namespace {

// Bits per pixel, unless a reader supplies its own, as the HEIF path does.
constexpr double kColorDepth = 24.0;

// ASCII only and independent of locale, so extensions compare the same on every system.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The JFIF rule: densities both above 1; unit 0 or 1 as dots per inch, any other
// unit as dots per centimetre taken as they are.
bool MeasureByJfif(const JpegHeader& jpeg, PictureInfo& info) {
  double xDensity = jpeg.xDensity;
  double yDensity = jpeg.yDensity;
  // Densities of 1 are what libjpeg reports without a JFIF marker, so they never count. For
  // example, 2400 × 1200 pixels at 300 × 300 with unit 1 gives 20.32 × 10.16 cm.
  if (!(xDensity > 1.0 && yDensity > 1.0)) return false;
  double width = jpeg.width;
  double height = jpeg.height;
  // Unit 0 only gives an aspect ratio in JFIF, yet here it is measured as dots per inch.
  if (jpeg.densityUnit == 0 || jpeg.densityUnit == 1) {
    info.widthCm = width / xDensity * kCmPerInch;
    info.heightCm = height / yDensity * kCmPerInch;
  } else {
    info.widthCm = width / xDensity;
    info.heightCm = height / yDensity;
  }
  info.areaM2 = info.widthCm * info.heightCm * kSquareMetresPerSquareCm;
  info.pixelHeight = height;
  info.pixelWidth = width;
  // The vertical density as stored, so with a centimetre unit this is dots per centimetre.
  info.resolution = yDensity;
  info.colorDepth = kColorDepth;
  return true;
}

bool MeasureByHeader(const PictureHeader& header, PictureInfo& info) {
  // For example, 3000 pixels at 300 dpi give 25.4 cm; the result is true only when both sizes come
  // out positive.
  info.heightCm = header.pixelHeight / header.yDpi * kCmPerInch;
  info.widthCm = header.pixelWidth / header.xDpi * kCmPerInch;
  info.areaM2 = info.widthCm * info.heightCm * kSquareMetresPerSquareCm;
  info.pixelHeight = header.pixelHeight;
  info.pixelWidth = header.pixelWidth;
  info.resolution = header.yDpi;
  info.colorDepth = kColorDepth;
  return info.widthCm > 0 && info.heightCm > 0;
}

PictureInfo VectorPage(const PageSize& size, int page) {
  PictureInfo info;
  // As for pictures: divided by the resolution (72 points per inch) first.
  info.widthCm = size.widthPt / kPointsPerInch * kCmPerInch;
  info.heightCm = size.heightPt / kPointsPerInch * kCmPerInch;
  info.areaM2 = info.widthCm * info.heightCm * kSquareMetresPerSquareCm;
  info.colorDepth = kColorDepth;
  info.kind = PictureKind::Vector;
  info.page = page;
  return info;
}

// A file no picture reader knows: a document's pages, or why it has none.
bool MeasureDocument(FileSource& source, MeasureResult& result) {
  DocumentPages document = ReadDocumentPages(source);
  if (document.status == DocumentStatus::NotThisKind) return false;
  // Returning true with ok still false stops MeasureOpened from trying the picture readers, and
  // the detail becomes the Message.
  if (document.status == DocumentStatus::Unreadable) {
    result.error.code = MeasureFailure::Unreadable;
    result.error.detail = std::move(document.detail);
    return true;
  }
  // Assumes that a Measured document has at least one page; the PDF page tree reader returns
  // Unreadable rather than an empty list.
  result.info = VectorPage(document.pages.front(), 1);
  result.laterPages.reserve(document.pages.size() - 1);
  for (std::size_t i = 1; i < document.pages.size(); ++i)
    result.laterPages.push_back(VectorPage(document.pages[i], static_cast<int>(i + 1)));
  result.ok = true;
  return true;
}

// A HEIF picture, or why it cannot be measured; false for other files.
bool MeasureHeif([[maybe_unused]] FileSource& source, [[maybe_unused]] MeasureResult& result) {
#ifndef TABULON_HAVE_PDF_HEIF
  // Without the module this file falls through to the picture readers.
  return false;
#else
  HeifPicture picture = ReadHeifPicture(source);
  if (picture.status == HeifPicture::Status::NotThisKind) return false;
  if (picture.status == HeifPicture::Status::Unreadable) {
    result.error.code = MeasureFailure::Unreadable;
    result.error.detail = std::move(picture.detail);
    return true;
  }
  // MeasureByHeader divides by the dpi, so this runs first.
  ApplyDefaultDpi(picture.header);
  result.ok = MeasureByHeader(picture.header, result.info);
  // Replaces the 24 bits that MeasureByHeader set: 10 bits with alpha gives 40.
  result.info.colorDepth = picture.colorDepth;
  return true;
#endif
}

}  // namespace

bool HasJpegExtension(const std::filesystem::path& path) {
  const std::string name = PathText(path);
  std::size_t slash = std::string::npos;
  // Only a dot after the last separator starts an extension, so a dot in a folder name never
  // counts.
  for (std::size_t i = name.size(); i-- > 0;) {
    if (IsPathSeparator(name[i])) {
      slash = i;
      break;
    }
  }
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext;
  for (std::size_t i = dot; i < name.size(); ++i) ext += Upper(name[i]);
  static constexpr std::array<std::string_view, 4> kNames = {".JPG", ".JPEG", ".JPE", ".JFIF"};
  for (std::string_view n : kNames) {
    // A substring match: "a.jpeg2" counts, while "a.jpg.bak" does not, since its extension is
    // ".BAK".
    if (ext.find(n) != std::string::npos) return true;
  }
  return false;
}

std::string MeasureError::Message() const {
  switch (code) {
    case MeasureFailure::CannotOpen:
      return ErrnoText(systemError);
    case MeasureFailure::NotRegularFile:
      return "not a regular file";
    case MeasureFailure::CannotRead:
      // A read failure without an errno, such as a file that shrank, gets fixed text.
      return systemError != 0 ? ErrnoText(systemError) : "cannot be read";
    case MeasureFailure::Unreadable:
      return detail;
    case MeasureFailure::NotAPicture:
      break;
  }
  // NotAPicture ends here.
  return "not a picture that can be measured";
}

bool MeasureError::unreadable() const {
  return code == MeasureFailure::CannotOpen || code == MeasureFailure::CannotRead ||
         code == MeasureFailure::Unreadable;
}

namespace {

// After source.Open or OpenAt; name decides by its extension whether the JPEG
// rules apply.
MeasureResult MeasureOpened(FileSource& source, bool opened, const std::filesystem::path& name) {
  MeasureResult result;
  if (!opened) {
    switch (source.openFailure()) {
      case FileSource::OpenFailure::CannotOpen: result.error.code = MeasureFailure::CannotOpen; break;
      case FileSource::OpenFailure::NotRegularFile: result.error.code = MeasureFailure::NotRegularFile; break;
      case FileSource::OpenFailure::CannotRead:
      // A failed open that reports no failure kind is still counted as CannotRead.
      case FileSource::OpenFailure::None: result.error.code = MeasureFailure::CannotRead; break;
    }
    result.error.systemError = source.openError();
    return result;
  }
  PictureHeader header;
  PictureInfo& info = result.info;
  // Each of the two readers returns true once it has decided, whether measured or Unreadable.
  if (SniffFormat(source.head()) == PictureFormat::Unknown &&
      (MeasureDocument(source, result) || MeasureHeif(source, result)))
    return result;
  // The extension, not the content, decides whether the JFIF rule is tried; a JPEG with another
  // name goes straight to the general reader.
  if (HasJpegExtension(name)) {
    JpegHeader jpeg;
    bool read = ReadJpegHeader(source, jpeg);
    if (read && MeasureByJfif(jpeg, info)) {
      result.ok = true;
      return result;
    }
    // Rejected by libjpeg or without usable densities: the general reader decides.
    if (!ReadGeneralPicture(source, header, &jpeg, read)) return result;
  } else if (!ReadGeneralPicture(source, header)) {
    return result;
  }
  result.ok = MeasureByHeader(header, info);
  return result;
}

}  // namespace

MeasureResult MeasurePicture(const std::filesystem::path& path) {
  FileSource source;
  const bool opened = source.Open(path);
  return MeasureOpened(source, opened, path);
}

MeasureResult MeasurePictureAt(int folderFd, const std::string& name, std::size_t firstRead) {
  FileSource source;
  const bool opened = source.OpenAt(folderFd, name.c_str(), firstRead);
  // Only name is checked for the extension, even though the file lies in folderFd.
  return MeasureOpened(source, opened, std::filesystem::path(name));
}

bool MeasurePicture(const std::filesystem::path& path, PictureInfo& info) {
  MeasureResult result = MeasurePicture(path);
  // Copied even on failure, where it must be ignored.
  info = result.info;
  return result.ok;
}

}  // namespace tabulon
