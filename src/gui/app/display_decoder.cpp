/*
 * Turns a picture file into a QImage no larger than the size it is shown at. DecodeForDisplay
 * reads the header through FileSource first and stops at a missing size or a picture over the
 * budget. It then asks the caller for the target size, bounded by the stored size. A JPEG goes to
 * an optional shortcut and then to the DCT-scaled decoder; other formats go to QImageReader over a
 * CancellableDevice. Each step fills the one DisplayPicture handed along, whose outcome stays
 * Unreadable unless a step sets another.
 */
#include "gui/app/display_decoder.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "core/browse/display_budget.h"
#include "core/browse/jpeg_display_decoder.h"
#include "core/measure/file_source.h"
#include "gui/app/path_io.h"

namespace tabulon {

qint64 CancellableDevice::readData(char* data, qint64 maxSize) {
  // Qt takes -1 as a read error, so the reader in DecodeByQt stops at its next read, and the check
  // after read() reports Cancelled instead of a null image.
  if (m_cancelled && m_cancelled()) return -1;
  return m_source.read(data, maxSize);
}

namespace {

// The decoded pixels become the image's own buffer, without a copy.
QImage ImageOf(JpegDisplayPicture& decoded) {
  // The move empties decoded.pixels. The heap vector lives until the last QImage sharing the
  // buffer goes, and then the cleanup function deletes it.
  auto* pixels = new std::vector<std::uint32_t>(std::move(decoded.pixels));
  const int w = static_cast<int>(decoded.width), h = static_cast<int>(decoded.height);
  // Each pixel is one 32-bit word, so a line is w × 4 bytes (640 wide gives 2560), multiplied in
  // qsizetype.
  return QImage(
      reinterpret_cast<uchar*>(pixels->data()), w, h, static_cast<qsizetype>(w) * 4,
      QImage::Format_RGB32,
      [](void* info) { delete static_cast<std::vector<std::uint32_t>*>(info); }, pixels);
}

// The one high-quality step from the decoded size to the target size.
QImage ScaledTo(const QImage& image, QSize target) {
  // An image already at the target size is returned shared, not copied. The target already carries
  // the aspect the caller chose, so none is kept here.
  if (image.isNull() || image.size() == target) return image;
  return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

DisplayOutcome OutcomeOf(JpegDecodeOutcome outcome) {
  switch (outcome) {
    case JpegDecodeOutcome::Decoded: return DisplayOutcome::Decoded;
    case JpegDecodeOutcome::OverBudget: return DisplayOutcome::OverBudget;
    case JpegDecodeOutcome::Cancelled: return DisplayOutcome::Cancelled;
    case JpegDecodeOutcome::Damaged: break;
  }
  // Damaged, and any value outside the listed ones, ends up as Unreadable.
  return DisplayOutcome::Unreadable;
}

DisplayPicture DecodeJpegFile(const std::filesystem::path& path, QSize target,
                              const DisplayCancelled& cancelled, DisplayPicture out) {
  RegularFile file;
  // A file that cannot be opened now, although its header was read, returns out unchanged, still
  // Unreadable.
  if (!file.Open(path)) return out;
  const DisplayTarget t{static_cast<std::uint32_t>(target.width()),
                        static_cast<std::uint32_t>(target.height())};
  JpegDisplayPicture decoded = DecodeJpegForDisplay(file, t, cancelled);
  out.outcome = OutcomeOf(decoded.outcome);
  // The DCT scale only comes near the target; ScaledTo takes the last step.
  if (out.outcome == DisplayOutcome::Decoded) out.image = ScaledTo(ImageOf(decoded), target);
  return out;
}

DisplayPicture DecodeByQt(const std::filesystem::path& path, PictureFormat format, QSize target,
                          const DisplayCancelled& cancelled, DisplayPicture out) {
  std::unique_ptr<QFile> file = OpenFileForReading(path);
  if (!file) return out;
  CancellableDevice device(*file, cancelled);
  // Unbuffered lets every read of the reader reach readData and its cancel check, with no
  // read-ahead in between.
  if (!device.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return out;
  QImageReader reader(&device);
  // Tiles and the preview show the stored orientation, as the table's sizes do.
  reader.setAutoTransform(false);
  // Qt's reader may see another size than the header reader (another page of a
  // TIFF): the budget holds for what it would decode.
  const QSize size = reader.size();
  if (!size.isValid() ||
      CheckDisplayBudget(format, static_cast<std::uint64_t>(size.width()),
                         static_cast<std::uint64_t>(size.height())) != DisplayCheck::Allowed) {
    // No size means Qt cannot read the picture at all; a size refused by the budget is reported as
    // OverBudget.
    out.outcome = size.isValid() ? DisplayOutcome::OverBudget : DisplayOutcome::Unreadable;
    return out;
  }
  // setScaledSize lets formats that support it decode smaller; ScaledTo afterwards covers readers
  // that ignore it.
  if (target != size) reader.setScaledSize(target);
  QImage image = reader.read();
  // This is checked before the null test, because a cancelled read also leaves a null image.
  if (cancelled && cancelled()) {
    out.outcome = DisplayOutcome::Cancelled;
    return out;
  }
  // Returns out with the outcome it came with, Unreadable.
  if (image.isNull()) return out;
  out.outcome = DisplayOutcome::Decoded;
  out.image = ScaledTo(image, target);
  return out;
}

}  // namespace

DisplayPicture DecodeForDisplay(const std::filesystem::path& path, const DisplayTargetSize& targetFor,
                                const DisplayCancelled& cancelled, const JpegShortcut& shortcut) {
  DisplayPicture out;
  DisplayHeader header;
  {
    FileSource source;
    if (!source.Open(path)) {
      out.outcome = DisplayOutcome::NotOpened;
      return out;
    }
    header = CheckDisplayHeader(source);
  }
  // Returns Unreadable, with stored left invalid.
  if (header.check == DisplayCheck::NoSize) return out;
  // QSize holds ints, so a header width of 3,000,000,000 becomes INT_MAX (2147483647).
  out.stored = QSize(static_cast<int>(std::min<std::uint32_t>(header.width, INT_MAX)),
                     static_cast<int>(std::min<std::uint32_t>(header.height, INT_MAX)));
  // stored is still reported, so the caller can show the size it refused.
  if (header.check == DisplayCheck::OverBudget) {
    out.outcome = DisplayOutcome::OverBudget;
    return out;
  }
  // boundedTo never enlarges: a 1024×1024 request for an 800×600 picture gives 800×600.
  const QSize target = targetFor(out.stored).boundedTo(out.stored);
  if (target.isEmpty()) {
    out.outcome = DisplayOutcome::NothingToDraw;
    return out;
  }
  if (header.format == PictureFormat::Jpeg) {
    // An image from the shortcut is used as it is returned, without ScaledTo.
    if (shortcut) {
      out.image = shortcut(out.stored);
      if (!out.image.isNull()) {
        out.outcome = DisplayOutcome::Decoded;
        return out;
      }
    }
    return DecodeJpegFile(path, target, cancelled, out);
  }
  return DecodeByQt(path, header.format, target, cancelled, out);
}

QImage DecodeJpegBytesForDisplay(std::string_view bytes, QSize cover, const DisplayCancelled& cancelled) {
  // Negative sizes become 0 before the unsigned conversion, so that they do not wrap to huge
  // values.
  const DisplayTarget t{static_cast<std::uint32_t>(std::max(0, cover.width())),
                        static_cast<std::uint32_t>(std::max(0, cover.height()))};
  JpegDisplayPicture decoded = DecodeJpegForDisplay(bytes, t, cancelled);
  if (decoded.outcome != JpegDecodeOutcome::Decoded) return {};
  // The image is kept at its DCT-scaled size, with no ScaledTo.
  return ImageOf(decoded);
}

}  // namespace tabulon
