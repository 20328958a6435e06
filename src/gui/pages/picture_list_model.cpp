/*
 * Feeds a Qt list view from a folder listing, with a pixmap cache of tiles that outlives each
 * listing. Reset fills the rows, marks rows whose tile is already cached as drawn, and starts a
 * new loader generation whose queue puts blank tiles ahead of cached ones. OnTileReady is
 * connected to the loader's tileReady; it stores each arriving tile in the cache and repaints its
 * row. data returns the cached pixmap or the white placeholder, and sends a drawn tile the cache
 * has let go back to the loader through Redraw. The generation returned by ThumbnailLoader::Start
 * lets tiles of an earlier listing be ignored.
 */
#include "gui/pages/picture_list_model.h"

#include "core/fs/path_text.h"
#include "gui/pages/thumbnail_loader.h"
#include "gui/pages/thumbnail_tile.h"

namespace tabulon {

PictureListModel::PictureListModel(ThumbnailLoader* loader, QObject* parent)
    : QAbstractListModel(parent), m_loader(loader) {
  connect(m_loader, &ThumbnailLoader::tileReady, this, &PictureListModel::OnTileReady);
}

void PictureListModel::Reset(const std::string& folder, std::vector<ListedName> names, QSize box) {
  beginResetModel();
  m_folder = folder;
  m_names = std::move(names);
  m_box = box;
  // Every row starts Queued; the loop below promotes the rows whose tile is still cached.
  m_tiles.assign(m_names.size(), Tile::Queued);
  m_drawn = 0;
  m_fromSharedCache = 0;
  // Not yet drawn: a white tile without frame, so it reads as "coming".
  m_placeholder = QPixmap(box);
  m_placeholder.fill(Qt::white);

  std::vector<std::filesystem::path> paths;
  paths.reserve(m_names.size());
  // Holds the stamp of each cached tile so the loader can compare it with its file; rows with no
  // cached tile keep nullopt.
  std::vector<std::optional<FileStamp>> known(m_names.size());
  std::vector<int> missing, shown;
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    paths.emplace_back(JoinPath(m_folder, m_names[i].bytes));
    // Key reads m_folder and m_box, so both must be replaced above before any key is built.
    if (const CachedTile* cached = m_cache.object(Key(static_cast<int>(i)))) {
      m_tiles[i] = Tile::Drawn;
      ++m_drawn;
      known[i] = cached->stamp;
      shown.push_back(static_cast<int>(i));
    } else {
      missing.push_back(static_cast<int>(i));
    }
  }
  // Start runs before endResetModel because the view may call data once the reset ends, and data's
  // Redraw checks the index against the size Start sets.
  m_generation = m_loader->Start(std::move(paths), box, std::move(known));
  endResetModel();
  // Blank tiles first; then each shown tile is checked against its file.
  missing.insert(missing.end(), shown.begin(), shown.end());
  // Queue only accepts indexes inside the generation Start opened. For example, with three names
  // where row 1 is cached, the queue order is 0, 2, 1.
  m_loader->Queue(missing);
}

void PictureListModel::Clear() {
  beginResetModel();
  m_names.clear();
  m_tiles.clear();
  m_drawn = 0;
  m_fromSharedCache = 0;
  // The loader's generations start at 1, so 0 matches no tile that arrives late.
  m_generation = 0;
  m_loader->Cancel();
  endResetModel();
}

// Rows keep their Drawn mark; data finds the pixmap gone and asks for it to be drawn again.
void PictureListModel::ClearCache() { m_cache.clear(); }

void PictureListModel::SetShowTiles(bool on) {
  if (on == m_showTiles) return;
  m_showTiles = on;
  // The check is needed because index(-1) for an empty list would be invalid; only the picture
  // role changes.
  if (!m_names.empty())
    Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

std::filesystem::path PictureListModel::PathOf(int row) const {
  return PathFromText(JoinPath(m_folder, name(row).bytes));
}

bool PictureListModel::isDrawn(int row) const {
  return m_tiles[static_cast<std::size_t>(row)] == Tile::Drawn;
}

int PictureListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

Qt::ItemFlags PictureListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant PictureListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return m_names[row].text;
    case Qt::DecorationRole: {
      if (!m_showTiles) return {};
      if (m_tiles[row] == Tile::Drawn) {
        if (const CachedTile* tile = m_cache.object(Key(index.row()))) return tile->pixmap;
        // The cache let it go: draw it again, first of all.
        m_tiles[row] = Tile::Queued;
        --m_drawn;
        m_loader->Redraw(index.row());
      }
      // The page puts the tiles on screen first (ThumbnailLoader::ShowFirst).
      return m_placeholder;
    }
    default:
      return {};
  }
}

void PictureListModel::OnTileReady(quint64 generation, int index, const DrawnTile& drawn) {
  // Drops tiles of an earlier listing and indexes outside this one.
  if (generation != m_generation || index < 0 || index >= rowCount()) return;
  const auto row = static_cast<std::size_t>(index);
  auto* cached = new CachedTile{QPixmap::fromImage(drawn.tile), drawn.stamp};
  // Cost is in bytes at 4 per pixel, measured against the cache's byte limit; for example, a
  // 160x120 tile costs 76800.
  const qsizetype cost = qsizetype{cached->pixmap.width()} * cached->pixmap.height() * 4;
  m_cache.insert(Key(index), cached, cost);
  if (drawn.fromCache) ++m_fromSharedCache;
  // A row that is already Drawn can get its tile again, because cached rows are queued to be
  // checked, so m_drawn counts each row once.
  if (m_tiles[row] != Tile::Drawn) {
    m_tiles[row] = Tile::Drawn;
    ++m_drawn;
  }
  const QModelIndex at = this->index(index);
  Q_EMIT dataChanged(at, at, {Qt::DecorationRole});
  Q_EMIT tileShown(index);
}

QByteArray PictureListModel::Key(int row) const {
  // The tile size is part of the key, so tiles of two sizes for one file stay apart; for example,
  // "160x120:" followed by the joined path.
  QByteArray key = QByteArray::number(m_box.width()) + 'x' + QByteArray::number(m_box.height()) + ':';
  key += QByteArray::fromStdString(JoinPath(m_folder, name(row).bytes));
  return key;
}

}  // namespace tabulon
