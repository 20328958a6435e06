#pragma once
// Handing results from worker threads to a QObject on the GUI thread. The
// receiver detaches itself when it goes away; a worker that finishes later
// posts nothing, and the GUI thread never waits for it.

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <mutex>
#include <utility>

namespace tabulon {

class PostTarget {
 public:
  explicit PostTarget(QObject* receiver) : m_receiver(receiver) {}

  // Runs fn on the receiver's thread later, unless the receiver detached first.
  template <typename F>
  void Post(F&& fn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_receiver) QMetaObject::invokeMethod(m_receiver, std::forward<F>(fn), Qt::QueuedConnection);
  }
  // Called by the receiver (GUI thread) before it is destroyed.
  void Detach() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_receiver = nullptr;
  }

 private:
  std::mutex m_mutex;
  QObject* m_receiver;
};

// Threads that decode thumbnails: as many as cores. Owned by the application
// object, which lets running tasks end when the program exits.
QThreadPool* ThumbnailPool();
// Threads that list folders and measure picked pictures: enough to wait on a
// few slow shares at once without holding up thumbnails.
QThreadPool* ListingPool();

}  // namespace tabulon
