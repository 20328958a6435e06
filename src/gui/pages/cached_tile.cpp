/*
 * Builds one browse tile, trying sources in order. It reports Unchanged when the caller's stamp
 * still matches, and draws directly when no usable store covers the file. Next it uses a stored
 * entry or a recorded failure, else it decodes at the flavor's edge and saves the result. Each
 * store lookup is keyed by the file URI and the stamp read first, so a modified file misses.
 */
#include "gui/pages/cached_tile.h"

#include <algorithm>

#include "gui/pages/document_tile.h"
#include "gui/pages/thumbnail_store.h"
#include "gui/pages/thumbnail_tile.h"

namespace tabulon {

TileResult LoadTile(const std::filesystem::path& path, QSize box, std::optional<FileStamp> known,
                    const ThumbnailStore* store, const DisplayCancelled& cancelled) {
  TileResult out;
  out.stamp = StampOfFile(path);
  if (!out.stamp) {
    out.tile = BlankTile(box);
    return out;
  }
  if (known && *known == *out.stamp) {
    out.kind = TileResult::Kind::Unchanged;
    return out;
  }
  // Pages and pictures drawn by the document readers are not kept in the shared cache.
  if (!store || store->root().empty() || !store->Covers(path) || IsDocumentTileFile(path)) {
    out.tile = DrawTile(path, box, cancelled);
    return out;
  }

  const std::string uri = FileUriOf(path);
  // The flavor follows the box's longer side, so a 200x120 box asks for the flavor for edge 200.
  const ThumbnailFlavor flavor = FlavorForEdge(std::max(box.width(), box.height()));
  if (std::optional<ThumbnailStore::Entry> entry = store->Find(uri, *out.stamp, flavor)) {
    out.tile = ComposeTile(entry->image, entry->pictureSize, box);
    out.fromCache = true;
    return out;
  }
  if (store->HasFailure(uri, *out.stamp)) {
    out.tile = BlankTile(box);
    out.fromCache = true;
    return out;
  }
  const int edge = EdgeOf(flavor);
  const DecodedPicture decoded = DecodeWithin(path, QSize(edge, edge), cancelled);
  if (decoded.image.isNull()) {
    // Only a damaged decode records a failure; an empty result without damage writes nothing, so a
    // later call tries again.
    if (decoded.damaged) store->SaveFailure(uri, *out.stamp);
    out.tile = BlankTile(box);
    return out;
  }
  store->Save(uri, *out.stamp, flavor, decoded.image, decoded.storedSize);
  out.tile = ComposeTile(decoded.image, decoded.storedSize, box);
  return out;
}

}  // namespace tabulon
