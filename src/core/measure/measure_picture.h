#pragma once
// Measuring one picture file: pixel size, resolution, printed size and area.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tabulon {

// What a measure reads at once on opening a file: enough for the usual header,
// since on a network folder every further read is a round trip.
inline constexpr std::size_t kMeasureFirstRead = 65536;
// The same for a scan with many files in flight on slow storage: there the
// bytes copied through the network client cost more than the few further
// round trips of the rare larger header (most headers fit in 8 KB).
inline constexpr std::size_t kMeasureSpreadFirstRead = 16384;
// The same where further reads cost little (a local disk's cache): less to copy.
inline constexpr std::size_t kMeasureSmallFirstRead = 8192;

// A picture has pixels and a resolution; a vector page (a page of a PDF,
// Illustrator, EPS or CorelDRAW file) has only its printed size.
enum class PictureKind { Raster, Vector };

// The measurement of one picture, or of one page of a vector file. The numbers
// are doubles, in this order; a vector page has no pixels and no resolution (0).
struct PictureInfo {
  double widthCm = 0;      // pixel width ÷ horizontal resolution, in centimetres
  double heightCm = 0;     // pixel height ÷ vertical resolution, in centimetres
  double areaM2 = 0;       // widthCm × heightCm × 0.0001, from the unrounded values
  double pixelHeight = 0;
  double pixelWidth = 0;
  double resolution = 0;   // vertical; for a JFIF centimetre unit the density as stored
  double colorDepth = 0;   // bits per pixel: 24 unless the reader knows better
  PictureKind kind = PictureKind::Raster;
  int page = 0;            // 1-based page of a vector file; 0 for a picture
};

// True when the file's name makes it a JPEG for measuring: its extension (from
// the last dot of the file name on) contains .jpg, .jpeg, .jpe or .jfif in any case.
bool HasJpegExtension(const std::filesystem::path& path);

// Why a file could not be measured.
enum class MeasureFailure {
  CannotOpen,      // open() failed: missing, no permission... (systemError says)
  NotRegularFile,  // a folder, pipe, device or socket
  CannotRead,      // opened, but reading failed or the file shrank
  NotAPicture,     // no format reader could measure it
  Unreadable,      // of a known kind, but cannot be measured (detail says why)
};

struct MeasureError {
  MeasureFailure code = MeasureFailure::NotAPicture;
  int systemError = 0;  // errno of CannotOpen and CannotRead; 0 when none
  std::string detail;   // Unreadable: why, in a few English words
  // A few words for the user (English): the system's text of systemError, or
  // "not a regular file", "cannot be read", "not a picture that can be measured",
  // or the detail of Unreadable.
  std::string Message() const;
  // Counted as a file that could not be read (rather than a file that is not a
  // picture at all).
  bool unreadable() const;
};

// A measured picture, or every page of a vector file, or why there is none.
struct MeasureResult {
  PictureInfo info;    // valid only when ok; the first page of a vector file
  std::vector<PictureInfo> laterPages;  // pages 2, 3, ... of a vector file
  bool ok = false;
  MeasureError error;  // set only when not ok
  explicit operator bool() const { return ok; }
  std::size_t pageCount() const { return ok ? 1 + laterPages.size() : 0; }
  // Page 1-based index of pageCount(): info or one of laterPages.
  const PictureInfo& Page(std::size_t index) const { return index == 1 ? info : laterPages[index - 2]; }
};

// Measures one file. Thread-safe; keeps no state.
MeasureResult MeasurePicture(const std::filesystem::path& path);
// The same for the file name inside the open folder folderFd. firstRead: the
// bytes read at once when the file is opened (FileSource's first block); it
// changes how the file is read, never the result.
MeasureResult MeasurePictureAt(int folderFd, const std::string& name,
                               std::size_t firstRead = kMeasureFirstRead);
// The same, for callers that only need the picture: false when it cannot be
// measured; info may then be partly written and must be ignored.
bool MeasurePicture(const std::filesystem::path& path, PictureInfo& info);

}  // namespace tabulon
