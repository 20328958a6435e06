#pragma once
// The one way results of worker threads reach an object on the GUI thread.
// A poster is bound to one receiver; workers keep a shared copy and post calls
// that run later on the receiver's thread. The poster detaches itself when the
// receiver is destroyed: a worker that posts afterwards posts nothing, a call
// posted before is dropped with the receiver, and the GUI thread never waits
// for a worker.

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <mutex>
#include <utility>

namespace tabulon {

class GuiPoster {
 public:
  // Made on the receiver's thread; detached when the receiver is destroyed.
  static std::shared_ptr<GuiPoster> For(QObject* receiver);

  // Any thread: runs fn on the receiver's thread later, unless the receiver is
  // gone by then. False when it is gone already.
  template <typename F>
  bool Post(F&& fn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_receiver) return false;
    QMetaObject::invokeMethod(m_receiver, std::forward<F>(fn), Qt::QueuedConnection);
    return true;
  }

  // Any thread: the receiver is still there (it may go right after).
  bool attached() const;

 private:
  // Only through For, which ties the poster to the receiver's end.
  explicit GuiPoster(QObject* receiver) : m_receiver(receiver) {}
  void Detach();

  mutable std::mutex m_mutex;
  QObject* m_receiver;
};

}  // namespace tabulon
