#include "gui/work/gui_poster.h"

namespace tabulon {

std::shared_ptr<GuiPoster> GuiPoster::For(QObject* receiver) {
  std::shared_ptr<GuiPoster> poster(new GuiPoster(receiver));
  // Direct: runs inside the receiver's destructor, before Qt drops the calls
  // still queued for it, so none can be queued after that.
  QObject::connect(receiver, &QObject::destroyed, [weak = std::weak_ptr<GuiPoster>(poster)] {
    if (std::shared_ptr<GuiPoster> p = weak.lock()) p->Detach();
  });
  return poster;
}

bool GuiPoster::attached() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_receiver != nullptr;
}

void GuiPoster::Detach() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_receiver = nullptr;
}

}  // namespace tabulon
