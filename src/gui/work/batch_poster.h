#pragma once
// Output of a fast producer (a scan of 100,000 files) reaches the receiver's
// thread in batches, not as one queued call per item: the first request after
// a delivery queues one call, and deliveries follow each other no closer than
// the gap, so whatever a worker adds meanwhile joins the batch. Requests
// without items (progress) are coalesced the same way. Everything runs through
// a GuiPoster: nothing is delivered once the receiver is gone.

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "gui/work/gui_poster.h"

namespace tabulon {

// The scheduling of a BatchPoster, apart from what it carries.
class BatchDelivery : public std::enable_shared_from_this<BatchDelivery> {
 public:
  // Made on the receiver's thread; deliver runs there.
  static std::shared_ptr<BatchDelivery> Make(QObject* receiver, std::chrono::milliseconds gap,
                                             std::function<void()> deliver);

  // Any thread: a delivery follows, within the gap after the last one.
  void Request();
  // Receiver's thread: delivers at once; a request still on its way finds
  // nothing to do.
  void DeliverNow();

 private:
  BatchDelivery(QObject* receiver, std::chrono::milliseconds gap, std::function<void()> deliver);
  void Schedule();  // receiver's thread

  std::shared_ptr<GuiPoster> m_poster;
  QObject* m_receiver;  // used on its own thread only
  const std::chrono::milliseconds m_gap;
  const std::function<void()> m_deliver;
  // Set by the first request after a delivery, cleared by the delivery.
  std::atomic<bool> m_requested{false};
  bool m_timerArmed = false;    // receiver's thread
  QElapsedTimer m_sinceDelivery;  // receiver's thread
};

template <typename T>
class BatchPoster {
 public:
  // Made on the receiver's thread; deliver gets the items added since the last
  // delivery, in the order they were added (none for a request alone).
  static std::shared_ptr<BatchPoster> Make(QObject* receiver, std::chrono::milliseconds gap,
                                           std::function<void(std::vector<T>)> deliver) {
    auto poster = std::make_shared<BatchPoster>();
    poster->m_delivery = BatchDelivery::Make(
        receiver, gap, [items = poster->m_items, deliver = std::move(deliver)] {
          std::vector<T> batch;
          {
            std::lock_guard<std::mutex> lock(items->mutex);
            batch.swap(items->list);
          }
          deliver(std::move(batch));
        });
    return poster;
  }

  // Any thread.
  void Add(T item) {
    {
      std::lock_guard<std::mutex> lock(m_items->mutex);
      m_items->list.push_back(std::move(item));
    }
    m_delivery->Request();
  }
  // Any thread: a delivery soon even without new items.
  void Request() { m_delivery->Request(); }
  // Receiver's thread: everything added so far, delivered now.
  void Flush() { m_delivery->DeliverNow(); }

 private:
  struct Items {
    std::mutex mutex;
    std::vector<T> list;
  };
  std::shared_ptr<Items> m_items = std::make_shared<Items>();
  std::shared_ptr<BatchDelivery> m_delivery;
};

}  // namespace tabulon
