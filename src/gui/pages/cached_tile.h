#pragma once
// A tile as the browse page's workers make it: from the shared thumbnail cache
// when it holds a fresh entry of the file, else decoded from the file and then
// written to the cache. The file's stamp (modification time, size) comes back
// with the tile, so the page's own tile cache can tell a changed file.

#include <QImage>
#include <QSize>

#include <filesystem>
#include <optional>

#include "core/browse/thumbnail_cache.h"
#include "gui/app/display_decoder.h"

namespace tabulon {

class ThumbnailStore;

struct TileResult {
  enum class Kind {
    Drawn,      // tile holds the file's tile
    Unchanged,  // the file still has the stamp the caller knew: nothing drawn
  };
  Kind kind = Kind::Drawn;
  QImage tile;
  std::optional<FileStamp> stamp;  // none when the file could not be looked at
  bool fromCache = false;          // drawn from a cache entry, the file not read
};

// known: the stamp of the tile the caller shows, if any. store may be null
// (no shared cache). cancelled ends a decode early (the tile is then blank and
// nothing is written to the cache). Any thread; every step may wait on a slow share.
TileResult LoadTile(const std::filesystem::path& path, QSize box, std::optional<FileStamp> known,
                    const ThumbnailStore* store, const DisplayCancelled& cancelled = {});

}  // namespace tabulon
