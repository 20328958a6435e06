#include "gui/work/batch_poster.h"

#include <QTimer>

namespace tabulon {

std::shared_ptr<BatchDelivery> BatchDelivery::Make(QObject* receiver, std::chrono::milliseconds gap,
                                                   std::function<void()> deliver) {
  return std::shared_ptr<BatchDelivery>(new BatchDelivery(receiver, gap, std::move(deliver)));
}

BatchDelivery::BatchDelivery(QObject* receiver, std::chrono::milliseconds gap,
                             std::function<void()> deliver)
    : m_poster(GuiPoster::For(receiver)), m_receiver(receiver), m_gap(gap),
      m_deliver(std::move(deliver)) {}

void BatchDelivery::Request() {
  // Only the first request after a delivery queues a call.
  if (m_requested.exchange(true)) return;
  m_poster->Post([self = shared_from_this()] { self->Schedule(); });
}

void BatchDelivery::Schedule() {
  if (!m_requested.load() || m_timerArmed) return;  // delivered meanwhile, or soon
  const auto since = std::chrono::milliseconds(m_sinceDelivery.isValid() ? m_sinceDelivery.elapsed() : 0);
  if (!m_sinceDelivery.isValid() || since >= m_gap) {
    DeliverNow();
    return;
  }
  m_timerArmed = true;
  // The receiver as context: the timer goes with it.
  QTimer::singleShot(m_gap - since, m_receiver, [self = shared_from_this()] {
    self->m_timerArmed = false;
    if (self->m_requested.load()) self->DeliverNow();
  });
}

void BatchDelivery::DeliverNow() {
  // Cleared before the items are taken: an item added meanwhile either joins
  // this batch or requests the next one.
  m_requested.store(false);
  m_sinceDelivery.start();
  m_deliver();
}

}  // namespace tabulon
