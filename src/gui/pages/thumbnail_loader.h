#pragma once
// Draws thumbnail tiles on a pool of worker threads. Each listing is a
// generation: starting a new one drops everything queued for the old one at
// once, and a tile of an old generation that a worker was still drawing is
// never handed on. Queued tiles are drawn in order, except that tiles asked for
// again (the ones in view) go first. The GUI thread never waits for a worker.

#include <QImage>
#include <QObject>
#include <QSize>

#include <filesystem>
#include <memory>
#include <vector>

namespace tabulon {

class PostTarget;

class ThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  // workers: tiles drawn at the same time; 0 = one per core.
  explicit ThumbnailLoader(unsigned workers = 0, QObject* parent = nullptr);
  // Drops all queued work; workers still drawing finish on their own.
  ~ThumbnailLoader() override;

  // A new generation over these files at this tile size, with nothing queued.
  quint64 Start(std::vector<std::filesystem::path> paths, QSize box);
  // Drops all queued work and starts an empty generation.
  void Cancel();
  // Queues tiles of the current generation at the back, in the order given.
  void Queue(const std::vector<int>& indexes);
  // Moves a tile to the front of the queue (queues it when it is not queued).
  void Prioritize(int index);

  quint64 generation() const { return m_generation; }
  unsigned workers() const;
  // Tiles queued and not yet taken by a worker.
  std::size_t queuedCount() const;

 Q_SIGNALS:
  // On the GUI thread, for the generation that is current when the tile was drawn.
  void tileReady(quint64 generation, int index, const QImage& tile);


 public:
  // The queue and generation the workers share; outlives the loader.
  struct Shared;

 private:
  void StartWorkers();

  std::shared_ptr<Shared> m_shared;
  std::shared_ptr<PostTarget> m_target;
  quint64 m_generation = 0;
};

}  // namespace tabulon
