/*
 * Draws tiles on a worker pool that shares one Shared block guarded by its mutex. Start opens a
 * generation with its paths and known stamps; Queue, ShowFirst and Redraw add indexes;
 * StartWorkers starts workers up to maxWorkers. Each worker takes indexes through TakeNext,
 * on-screen ones before the queue, loads the tile without the lock and adds it to a BatchPoster.
 * The poster delivers batches on the GUI thread into m_ready, and HandOnReady emits tileReady for
 * at most kTilesPerTurn tiles per event-loop turn. Each Start or Cancel raises the generation, so
 * work for a replaced listing is dropped.
 */
#include "gui/pages/thumbnail_loader.h"

#include <QThread>

#include <atomic>
#include <deque>
#include <mutex>

#include "gui/pages/cached_tile.h"
#include "gui/pages/thumbnail_store.h"
#include "gui/work/batch_poster.h"
#include "gui/work/work_pools.h"

namespace tabulon {

// A drawn tile on its way to the GUI thread.
struct ThumbnailLoader::ReadyTile {
  quint64 generation = 0;
  // -1 stands for no index.
  int index = -1;
  DrawnTile drawn;
};

struct ThumbnailLoader::Shared {
  std::mutex mutex;
  // Read and written under the lock and returned by Start; tiles are checked against it before
  // they are sent.
  quint64 generation = 0;
  // The same, read by workers without the lock: a tile of an older generation
  // stops decoding at its next row or read.
  std::atomic<quint64> liveGeneration{0};
  std::vector<std::filesystem::path> paths;
  QSize box;
  std::deque<int> queue;       // may hold an index twice; taken ones are skipped
  std::vector<int> onScreen;   // taken before the queue, from onScreenAt on
  std::size_t onScreenAt = 0;
  // Marks indexes already handed to a worker; Queue and Redraw clear a mark so the index can be
  // drawn again.
  std::vector<char> taken;     // per index of the generation
  std::vector<std::optional<FileStamp>> known;  // per index; empty vector: none known
  std::shared_ptr<const ThumbnailStore> store;
  // StartWorkers raises this before it starts the workers, and each worker lowers it as it
  // returns, both under the lock, so no more than maxWorkers run.
  unsigned running = 0;        // workers in the pool
  unsigned maxWorkers = 1;
};

namespace {

bool Takeable(const ThumbnailLoader::Shared& shared, int i) {
  // The bounds check rejects indexes that do not fit the current generation's paths.
  return i >= 0 && static_cast<std::size_t>(i) < shared.taken.size() && !shared.taken[static_cast<std::size_t>(i)];
}

// The next tile to draw, marked taken: the tiles on screen first; -1 when none
// is left. Under the lock.
int TakeNext(ThumbnailLoader::Shared& shared) {
  // onScreenAt moves past every entry it reads, so a ShowFirst list is used once, and entries
  // already taken are passed over.
  while (shared.onScreenAt < shared.onScreen.size()) {
    const int i = shared.onScreen[shared.onScreenAt++];
    if (!Takeable(shared, i)) continue;
    shared.taken[static_cast<std::size_t>(i)] = 1;
    return i;
  }
  while (!shared.queue.empty()) {
    const int i = shared.queue.front();
    shared.queue.pop_front();
    if (!Takeable(shared, i)) continue;
    shared.taken[static_cast<std::size_t>(i)] = 1;
    return i;
  }
  return -1;
}

// One worker: takes tiles of the current generation until none is left.
void RunWorker(const std::shared_ptr<ThumbnailLoader::Shared>& shared,
               const std::shared_ptr<BatchPoster<ThumbnailLoader::ReadyTile>>& tiles) {
  for (;;) {
    std::filesystem::path path;
    QSize box;
    std::optional<FileStamp> known;
    std::shared_ptr<const ThumbnailStore> store;
    quint64 generation = 0;
    int index = -1;
    {
      std::lock_guard<std::mutex> lock(shared->mutex);
      index = TakeNext(*shared);
      // running drops under the same lock that found nothing left. An index queued later is then
      // seen by StartWorkers with this worker no longer counted.
      if (index < 0) {
        --shared->running;
        return;
      }
      const auto at = static_cast<std::size_t>(index);
      path = shared->paths[at];
      box = shared->box;
      // known may be shorter than paths (Cancel passes none), hence the size check.
      if (at < shared->known.size()) known = shared->known[at];
      store = shared->store;
      generation = shared->generation;
    }
    // Loading runs without the lock; the callback turns true once a later Start has changed
    // liveGeneration, so LoadTile can stop early.
    TileResult result = LoadTile(path, box, known, store.get(), [&shared, generation] {
      return shared->liveGeneration.load(std::memory_order_relaxed) != generation;
    });
    // Unchanged means nothing is sent, and the model keeps the tile it has.
    if (result.kind == TileResult::Kind::Unchanged) continue;
    {
      std::lock_guard<std::mutex> lock(shared->mutex);
      if (generation != shared->generation) continue;  // stale: dropped here already
    }
    // Added outside the lock; HandOnReady checks the generation once more on the GUI thread.
    tiles->Add({generation, index, DrawnTile{std::move(result.tile), result.stamp, result.fromCache}});
  }
}

}  // namespace

ThumbnailLoader::ThumbnailLoader(unsigned workers, std::shared_ptr<const ThumbnailStore> store,
                                 QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>()),
      // Tiles from the cache come fast: the ones ready together come in one call.
      m_tiles(BatchPoster<ReadyTile>::Make(this, std::chrono::milliseconds(0),
                                           [this](std::vector<ReadyTile> tiles) {
                                             // If the previous batch has been fully handed on, the
                                             // new one replaces it; otherwise it is appended, so
                                             // tiles keep their order.
                                             if (m_readyAt == m_ready.size()) {
                                               m_ready = std::move(tiles);
                                               m_readyAt = 0;
                                             } else {
                                               for (ReadyTile& t : tiles) m_ready.push_back(std::move(t));
                                             }
                                             HandOnReady();
                                           })) {
  m_shared->store = std::move(store);
  // Zero workers means one per ideal thread count, and never fewer than one.
  m_shared->maxWorkers =
      workers > 0 ? workers : static_cast<unsigned>(std::max(1, QThread::idealThreadCount()));
}

ThumbnailLoader::~ThumbnailLoader() {
  // Cancel does not wait: running workers find no work and stop, and loads in progress see the
  // changed generation.
  Cancel();
}

quint64 ThumbnailLoader::Start(std::vector<std::filesystem::path> paths, QSize box,
                               std::vector<std::optional<FileStamp>> known) {
  std::lock_guard<std::mutex> lock(m_shared->mutex);
  // Generations start at 1 and only grow, so the model's 0 never matches one.
  m_generation = ++m_shared->generation;
  m_shared->liveGeneration.store(m_generation, std::memory_order_relaxed);
  // taken is sized to the new paths, so Takeable rejects any index beyond this listing.
  m_shared->taken.assign(paths.size(), 0);
  m_shared->known = std::move(known);
  m_shared->paths = std::move(paths);
  m_shared->box = box;
  // Work still listed from the previous generation is dropped; workers that are still running find
  // only the new work.
  m_shared->queue.clear();
  m_shared->onScreen.clear();
  m_shared->onScreenAt = 0;
  return m_generation;
}

// Start with no paths and the default for known: every later index is out of range and every load
// in progress is cut short.
void ThumbnailLoader::Cancel() { Start({}, QSize()); }

void ThumbnailLoader::Queue(const std::vector<int>& indexes) {
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    for (int i : indexes) {
      if (i < 0 || static_cast<std::size_t>(i) >= m_shared->taken.size()) continue;
      // Clearing the mark lets an index already drawn in this generation be drawn again; TakeNext
      // skips its extra queue entries once it is taken.
      m_shared->taken[static_cast<std::size_t>(i)] = 0;
      m_shared->queue.push_back(i);
    }
  }
  StartWorkers();
}

void ThumbnailLoader::ShowFirst(std::vector<int> indexes) {
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // Replaces any earlier on-screen list; indexes it leaves out still wait in the queue.
    m_shared->onScreen = std::move(indexes);
    m_shared->onScreenAt = 0;
  }
  StartWorkers();
}

void ThumbnailLoader::Redraw(int index) {
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= m_shared->taken.size()) return;
    const auto at = static_cast<std::size_t>(index);
    // Forgetting the stamp leaves the worker nothing to compare the file with, so the tile is
    // drawn.
    if (at < m_shared->known.size()) m_shared->known[at].reset();
    m_shared->taken[at] = 0;
    // Placed at the front of the queue, after any remaining on-screen tiles.
    m_shared->queue.push_front(index);
  }
  StartWorkers();
}

unsigned ThumbnailLoader::workers() const {
  std::lock_guard<std::mutex> lock(m_shared->mutex);
  return m_shared->maxWorkers;
}

std::size_t ThumbnailLoader::queuedCount() const {
  std::lock_guard<std::mutex> lock(m_shared->mutex);
  // counted keeps an index listed twice, or in both lists, from being counted twice.
  std::vector<char> counted(m_shared->taken.size(), 0);
  std::size_t n = 0;
  const auto count = [&](int i) {
    if (!Takeable(*m_shared, i) || counted[static_cast<std::size_t>(i)]) return;
    counted[static_cast<std::size_t>(i)] = 1;
    ++n;
  };
  for (std::size_t k = m_shared->onScreenAt; k < m_shared->onScreen.size(); ++k) count(m_shared->onScreen[k]);
  for (int i : m_shared->queue) count(i);
  return n;
}

void ThumbnailLoader::HandOnReady() {
  // Stale tiles are used up without being emitted but still count toward the per-turn limit.
  for (int n = 0; n < kTilesPerTurn && m_readyAt < m_ready.size(); ++n) {
    const ReadyTile tile = std::move(m_ready[m_readyAt++]);
    if (tile.generation == m_generation) Q_EMIT tileReady(tile.generation, tile.index, tile.drawn);
  }
  // Once every tile has been handed on, the buffer is emptied so the next batch can replace it.
  if (m_readyAt == m_ready.size()) {
    m_ready.clear();
    m_readyAt = 0;
    return;
  }
  // At most one queued call is pending at a time.
  if (m_handOnQueued) return;
  m_handOnQueued = true;
  // Posted events wait for the next turn, after timers and painting.
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_handOnQueued = false;
        HandOnReady();
      },
      Qt::QueuedConnection);
}

void ThumbnailLoader::StartWorkers() {
  unsigned toStart = 0;
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // queued counts raw entries, including duplicates and taken ones, so it can be too high; a
    // worker started with nothing gets -1 and returns. For example, with maxWorkers 4, running 1
    // and 2 entries, toStart is 2.
    const std::size_t queued = m_shared->queue.size() + (m_shared->onScreen.size() - m_shared->onScreenAt);
    while (m_shared->running + toStart < m_shared->maxWorkers && toStart < queued) ++toStart;
    m_shared->running += toStart;
  }
  for (unsigned k = 0; k < toStart; ++k) {
    // Each worker holds its own shared pointers to the block and the poster, so neither is freed
    // while it runs.
    ThumbnailPool()->start([shared = m_shared, tiles = m_tiles] { RunWorker(shared, tiles); });
  }
}

}  // namespace tabulon
