/*
 * Reads and writes the PNG entry files of the shared thumbnail cache. Find and HasFailure go
 * through ReadEntryFile, which limits the file's bytes and the picture's edges, then accept an
 * entry only when CheckEntry calls its keys Fresh for the given uri and stamp. Save and
 * SaveFailure both go through Write, which makes the folders, puts the keys into the image's own
 * text and writes the encoded bytes in one atomic step. An empty root makes every method report
 * nothing found or nothing written.
 */
#include "gui/pages/thumbnail_store.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <charconv>
#include <system_error>

#include "core/fs/atomic_file.h"
#include "gui/app/path_io.h"

namespace tabulon {
namespace {

constexpr const char* kUriKey = "Thumb::URI";
constexpr const char* kMTimeKey = "Thumb::MTime";
constexpr const char* kSizeKey = "Thumb::Size";
constexpr const char* kWidthKey = "Thumb::Image::Width";
constexpr const char* kHeightKey = "Thumb::Image::Height";
// Upper bound for the width and height keys an entry carries; a larger number counts as no size.
constexpr int kMaxPictureEdge = 1'000'000;

// The whole text must be a decimal int: leftover characters, overflow, zero, negatives or values
// over kMaxPictureEdge give 0, which callers read as no size, so "640" gives 640 and "640px" gives
// 0.
int PositiveNumber(const QString& text) {
  const std::string bytes = text.toStdString();
  int value = 0;
  const auto [end, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  if (ec != std::errc() || end != bytes.data() + bytes.size() || value <= 0 || value > kMaxPictureEdge)
    return 0;
  return value;
}

// An entry file read and decoded, with its keys. Its size in the header is
// checked before any pixel is decoded. The keys are taken from the decoded
// image: the reader's own text lookup splits keys at their first colon.
struct ReadEntry {
  QImage image;
  ThumbnailKeys keys;
};

// Three gates run in order, so an oversized file is turned away before its pixels are decoded: the
// byte size before reading, the header's dimensions before decoding, the decoded image's
// dimensions after. The reader is held to PNG and applies no orientation transform, so the pixels
// keep the size the header states.
std::optional<ReadEntry> ReadEntryFile(const std::filesystem::path& path, int maxEdge) {
  std::unique_ptr<QFile> file = OpenFileForReading(path);
  if (!file || file->size() > ThumbnailStore::kMaxEntryBytes) return std::nullopt;
  QImageReader reader(file.get(), "png");
  reader.setDecideFormatFromContent(false);
  reader.setAutoTransform(false);
  if (!reader.canRead()) return std::nullopt;
  // This size comes from the header alone; an invalid or empty one counts as unreadable.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() || size.width() > maxEdge || size.height() > maxEdge)
    return std::nullopt;
  ReadEntry entry;
  entry.image = reader.read();
  // Checked again because the decoded image need not match what the header claimed.
  if (entry.image.isNull() || entry.image.width() > maxEdge || entry.image.height() > maxEdge)
    return std::nullopt;
  entry.keys.uri = entry.image.text(QString::fromLatin1(kUriKey)).toStdString();
  entry.keys.mtime = entry.image.text(QString::fromLatin1(kMTimeKey)).toStdString();
  entry.keys.size = entry.image.text(QString::fromLatin1(kSizeKey)).toStdString();
  return entry;
}

// Folders of the cache are the user's only; folders that exist keep their mode.
bool MakeFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  // The top of the path (whose parent is itself) or a path with no parent ends the recursion with
  // false when it is not already a folder.
  if (!folder.has_parent_path() || folder.parent_path() == folder) return false;
  if (!MakeFolders(folder.parent_path())) return false;
  // A create that fails because another thread made the folder first still counts as success
  // through the second is_directory.
  if (!std::filesystem::create_directory(folder, ec) && !std::filesystem::is_directory(folder, ec))
    return false;
  // Replaces the mode with owner-only access; a failure to set it is ignored and the folder is
  // still used.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  return true;
}

}  // namespace

// Walks flavors from the one asked up to XXLarge in enum order; an entry that is missing, exceeds
// the edge of the flavor it sits in or is not Fresh is skipped for the next one.
std::optional<ThumbnailStore::Entry> ThumbnailStore::Find(const std::string& uri, const FileStamp& stamp,
                                                          ThumbnailFlavor flavor) const {
  if (m_root.empty()) return std::nullopt;
  for (int f = static_cast<int>(flavor); f <= static_cast<int>(ThumbnailFlavor::XXLarge); ++f) {
    const auto at = static_cast<ThumbnailFlavor>(f);
    std::optional<ReadEntry> entry = ReadEntryFile(EntryPathOf(m_root, at, uri), EdgeOf(at));
    if (!entry || CheckEntry(entry->keys, uri, stamp) != EntryVerdict::Fresh) continue;
    const int width = PositiveNumber(entry->image.text(QString::fromLatin1(kWidthKey)));
    const int height = PositiveNumber(entry->image.text(QString::fromLatin1(kHeightKey)));
    Entry found;
    // Both keys must parse; an entry with only a width falls back to the image's own size.
    found.pictureSize = width > 0 && height > 0 ? QSize(width, height) : entry->image.size();
    found.image = std::move(entry->image);
    return found;
  }
  return std::nullopt;
}

bool ThumbnailStore::HasFailure(const std::string& uri, const FileStamp& stamp) const {
  if (m_root.empty()) return false;
  // The failure record is the 1 x 1 PNG SaveFailure writes; only its keys matter, and it counts
  // only when CheckEntry finds them Fresh for this stamp.
  std::optional<ReadEntry> entry = ReadEntryFile(FailEntryPathOf(m_root, uri), EdgeOf(ThumbnailFlavor::Normal));
  return entry && CheckEntry(entry->keys, uri, stamp) == EntryVerdict::Fresh;
}

bool ThumbnailStore::Save(const std::string& uri, const FileStamp& stamp, ThumbnailFlavor flavor,
                          const QImage& image, QSize pictureSize) const {
  // An image larger than its flavor's edge is refused here, since ReadEntryFile would refuse it
  // with that same edge when Find reads it back.
  if (m_root.empty() || image.isNull() || image.width() > EdgeOf(flavor) || image.height() > EdgeOf(flavor))
    return false;
  return Write(EntryPathOf(m_root, flavor, uri), uri, stamp, image, pictureSize);
}

bool ThumbnailStore::SaveFailure(const std::string& uri, const FileStamp& stamp) const {
  if (m_root.empty()) return false;
  // A transparent 1 x 1 image only carries the keys; the invalid QSize leaves out the width and
  // height keys.
  QImage dot(1, 1, QImage::Format_ARGB32);
  dot.fill(Qt::transparent);
  return Write(FailEntryPathOf(m_root, uri), uri, stamp, dot, QSize());
}

bool ThumbnailStore::Write(const std::filesystem::path& path, const std::string& uri, const FileStamp& stamp,
                           const QImage& image, QSize pictureSize) const {
  if (!MakeFolders(path.parent_path())) return false;
  const ThumbnailKeys keys = KeysFor(uri, stamp);
  // Keys set on the image are written as they are; the writer's own text
  // option would split them at their first colon.
  QImage keyed = image;
  keyed.setText(QString::fromLatin1(kUriKey), QString::fromStdString(keys.uri));
  keyed.setText(QString::fromLatin1(kMTimeKey), QString::fromStdString(keys.mtime));
  keyed.setText(QString::fromLatin1(kSizeKey), QString::fromStdString(keys.size));
  // Without these keys Find takes the image's own size as the picture size.
  if (pictureSize.isValid() && !pictureSize.isEmpty()) {
    keyed.setText(QString::fromLatin1(kWidthKey), QString::number(pictureSize.width()));
    keyed.setText(QString::fromLatin1(kHeightKey), QString::number(pictureSize.height()));
  }
  keyed.setText(QStringLiteral("Software"), QStringLiteral("Tabulon"));
  // Encoded to memory first, so a failed encode leaves no file and the atomic write gets the whole
  // PNG at once.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(keyed)) return false;
  AtomicWriteOptions options;
  // Owner-only, as the folders MakeFolders creates.
  options.newFileMode = 0600;
  options.durable = false;
  return static_cast<bool>(
      WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                          options));
}

}  // namespace tabulon
