#pragma once
// Decodes a picture file for display (thumbnail tiles, the preview pane) at
// most at the size it is shown, within kDisplayDecodeBudget, cancellable. The
// size is read from the header first: a picture beyond the budget is refused
// before a pixel is decoded. JPEG is decoded at a DCT scale, the other formats
// by Qt's readers; the last step scales with high quality to the target size.

#include <QImage>
#include <QIODevice>
#include <QSize>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string_view>

namespace tabulon {

enum class DisplayOutcome {
  Decoded,
  NothingToDraw,  // the target size for the stored size is empty
  NotOpened,      // missing, not a regular file, no permission
  Unreadable,     // not a picture, damaged
  OverBudget,
  Cancelled,
};

struct DisplayPicture {
  DisplayOutcome outcome = DisplayOutcome::Unreadable;
  QImage image;  // at the target size when decoded
  QSize stored;  // the size in the header; valid when it could be read
};

// The size the picture is shown at, given its stored size.
using DisplayTargetSize = std::function<QSize(QSize stored)>;
// Asked between rows (JPEG) or reads (other formats); true ends the decode.
using DisplayCancelled = std::function<bool()>;

// Offered the stored size of a JPEG within the budget before it is decoded: an
// image it returns (at the target size) is taken instead (a camera's EXIF
// thumbnail); null lets the decode go ahead.
using JpegShortcut = std::function<QImage(QSize stored)>;

DisplayPicture DecodeForDisplay(const std::filesystem::path& path, const DisplayTargetSize& targetFor,
                                const DisplayCancelled& cancelled, const JpegShortcut& shortcut = {});

// A JPEG held in memory (a camera's EXIF thumbnail), decoded so that it covers
// cover (at the smallest DCT scale that does), within the same budget; not
// scaled further. Null when it cannot be decoded.
QImage DecodeJpegBytesForDisplay(std::string_view bytes, QSize cover, const DisplayCancelled& cancelled);

// The file as a decoder reads it; every read fails once the decode is
// cancelled, so that even a long decode by Qt ends at its next read.
class CancellableDevice : public QIODevice {
 public:
  CancellableDevice(QIODevice& source, DisplayCancelled cancelled)
      : m_source(source), m_cancelled(std::move(cancelled)) {}

  bool isSequential() const override { return false; }
  qint64 size() const override { return m_source.size(); }
  bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_source.seek(pos); }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QIODevice& m_source;
  DisplayCancelled m_cancelled;
};

}  // namespace tabulon
