#pragma once
// The window program's side of the shared thumbnail cache: reads entries that
// Tabulon or a file manager wrote, and writes the ones Tabulon makes. The
// cache's rules (names, folders, keys) are in core/browse/thumbnail_cache.h;
// this class only reads and writes the PNG files, and trusts none of them: an
// entry that is too big, not a PNG, larger than its folder allows or carries
// keys of another file or version counts as missing. Any thread.

#include <QImage>
#include <QSize>

#include <filesystem>
#include <optional>
#include <string>

#include "core/browse/thumbnail_cache.h"

namespace tabulon {

class ThumbnailStore {
 public:
  // An entry file larger than this is not read (an xx-large entry of 1024 x 1024
  // pixels, stored without compression, is about 4 MiB).
  static constexpr qint64 kMaxEntryBytes = qint64{6} << 20;

  // root: the cache folder (CacheRootOfProcess() for the user's own).
  explicit ThumbnailStore(std::filesystem::path root) : m_root(std::move(root)) {}

  const std::filesystem::path& root() const { return m_root; }
  // False for files inside the cache folder itself: no thumbnails of thumbnails.
  bool Covers(const std::filesystem::path& file) const { return !IsInsideCache(m_root, file); }

  struct Entry {
    QImage image;
    QSize pictureSize;  // the picture's own size when the entry tells it, else the image's
  };
  // The fresh entry of the file in this flavor, else in a larger one.
  std::optional<Entry> Find(const std::string& uri, const FileStamp& stamp, ThumbnailFlavor flavor) const;
  // A fresh record that Tabulon could not make a thumbnail of this version of the file.
  bool HasFailure(const std::string& uri, const FileStamp& stamp) const;

  // Writes the entry atomically, readable by the user only; false when it could
  // not be written (no room, a read-only cache): the tile is shown all the same.
  bool Save(const std::string& uri, const FileStamp& stamp, ThumbnailFlavor flavor,
            const QImage& image, QSize pictureSize) const;
  bool SaveFailure(const std::string& uri, const FileStamp& stamp) const;

 private:
  bool Write(const std::filesystem::path& path, const std::string& uri, const FileStamp& stamp,
             const QImage& image, QSize pictureSize) const;

  std::filesystem::path m_root;
};

}  // namespace tabulon
