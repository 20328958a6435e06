#pragma once
// The picture list of the browse page: one item per listed file, its name as
// text and its tile as picture. Tiles are kept in a cache bounded in bytes that
// outlives a listing, so a folder seen before shows its tiles at once; a tile
// the cache let go is drawn again when its item is shown. A cached tile is
// keyed by path and tile size and remembers its file's modification time and
// size: a worker checks them on every listing and the tile of a file that
// changed is drawn again.

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>
#include <QSize>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/browse/thumbnail_cache.h"

namespace tabulon {

class ThumbnailLoader;
struct DrawnTile;

struct ListedName {
  std::string bytes;  // the file name as stored
  QString text;       // as shown
};

class PictureListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr qsizetype kDefaultCacheBytes = qsizetype{256} << 20;

  PictureListModel(ThumbnailLoader* loader, QObject* parent = nullptr);

  // Shows these files of the folder and asks the loader for the tiles not in
  // the cache, in list order.
  void Reset(const std::string& folder, std::vector<ListedName> names, QSize box);
  void Clear();
  // Drops every cached tile (the files may have changed).
  void ClearCache();
  void SetCacheBytes(qsizetype bytes) { m_cache.setMaxCost(bytes); }
  qsizetype cacheBytes() const { return m_cache.totalCost(); }

  // In list view the items show no picture; the tiles stay.
  void SetShowTiles(bool on);

  const std::string& folder() const { return m_folder; }
  QSize box() const { return m_box; }
  const ListedName& name(int row) const { return m_names[static_cast<std::size_t>(row)]; }
  std::filesystem::path PathOf(int row) const;
  bool isDrawn(int row) const;
  int drawnCount() const { return m_drawn; }
  // Tiles of this listing that came from the shared thumbnail cache.
  int sharedCacheCount() const { return m_fromSharedCache; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 Q_SIGNALS:
  void tileShown(int row);

 private:
  enum class Tile : char { Queued, Drawn };
  struct CachedTile {
    QPixmap pixmap;
    std::optional<FileStamp> stamp;
  };
  void OnTileReady(quint64 generation, int index, const DrawnTile& drawn);
  QByteArray Key(int row) const;

  ThumbnailLoader* m_loader;
  std::string m_folder;
  std::vector<ListedName> m_names;
  mutable std::vector<Tile> m_tiles;
  mutable int m_drawn = 0;
  int m_fromSharedCache = 0;
  QSize m_box;
  quint64 m_generation = 0;
  bool m_showTiles = true;
  mutable QCache<QByteArray, CachedTile> m_cache{kDefaultCacheBytes};
  QPixmap m_placeholder;
};

}  // namespace tabulon
