#pragma once
// Draws thumbnail tiles on a pool of worker threads. Each listing is a
// generation: starting a new one drops everything queued for the old one at
// once, and a tile of an old generation that a worker was still drawing is
// never handed on. Queued tiles are drawn in order, except that the tiles on
// screen go first, in reading order, and follow the view as it scrolls. The GUI
// thread never waits for a worker,
// and never looks at a file itself: a tile it already shows is checked by a
// worker against the file's stamp and drawn again only when the file changed.

#include <QImage>
#include <QObject>
#include <QSize>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/browse/thumbnail_cache.h"

namespace tabulon {

template <typename T>
class BatchPoster;
class ThumbnailStore;

// A tile a worker drew, with the stamp of the file it shows.
struct DrawnTile {
  QImage tile;
  std::optional<FileStamp> stamp;  // none: the file could not be looked at
  bool fromCache = false;          // from the shared thumbnail cache
};

class ThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  // Tiles handed on per turn of the event loop: a burst of tiles read from the
  // shared cache (hundreds at once) leaves painting, input and timers their turn.
  static constexpr int kTilesPerTurn = 48;

  // workers: tiles drawn at the same time; 0 = one per core. store: the shared
  // thumbnail cache, or null for none.
  explicit ThumbnailLoader(unsigned workers = 0, std::shared_ptr<const ThumbnailStore> store = nullptr,
                           QObject* parent = nullptr);
  // Drops all queued work; workers still drawing finish on their own.
  ~ThumbnailLoader() override;

  // A new generation over these files at this tile size, with nothing queued.
  // known: per file, the stamp of the tile already shown (or none); a queued
  // file whose stamp is still that is not drawn again. Empty: none known.
  quint64 Start(std::vector<std::filesystem::path> paths, QSize box,
                std::vector<std::optional<FileStamp>> known = {});
  // Drops all queued work and starts an empty generation.
  void Cancel();
  // Queues tiles of the current generation at the back, in the order given.
  void Queue(const std::vector<int>& indexes);
  // The tiles on screen, in reading order: drawn before any other. Replaces the
  // ones given before, so tiles scrolled out of sight go back to their place in
  // the queue. A tile already drawn or being drawn is not drawn again.
  void ShowFirst(std::vector<int> indexes);
  // Forgets the known stamp of a tile and queues it at the front: drawn anew.
  void Redraw(int index);

  quint64 generation() const { return m_generation; }
  unsigned workers() const;
  // Tiles queued or on screen and not yet taken by a worker.
  std::size_t queuedCount() const;

 Q_SIGNALS:
  // On the GUI thread, for the generation that is current when the tile was drawn.
  // A tile whose file did not change is not handed on.
  void tileReady(quint64 generation, int index, const tabulon::DrawnTile& drawn);


 public:
  // The queue and generation the workers share; outlives the loader.
  struct Shared;
  struct ReadyTile;

 private:
  void StartWorkers();
  // Hands on up to kTilesPerTurn ready tiles; the rest at the next turn.
  void HandOnReady();

  std::shared_ptr<Shared> m_shared;
  std::shared_ptr<BatchPoster<ReadyTile>> m_tiles;
  quint64 m_generation = 0;
  std::vector<ReadyTile> m_ready;  // delivered, handed on from m_readyAt
  std::size_t m_readyAt = 0;
  bool m_handOnQueued = false;
};

}  // namespace tabulon
