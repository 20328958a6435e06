#include "gui/mainwnd/middle_area.h"

#include <QResizeEvent>

#include <algorithm>

namespace tabulon {

MiddleArea::MiddleArea(QWidget* tabs, QWidget* totals, QWidget* preview, QWidget* list,
                       QWidget* parent)
    : QWidget(parent), m_tabs(tabs), m_totals(totals), m_preview(preview), m_list(list) {
  for (QWidget* w : {tabs, totals, preview, list}) w->setParent(this);
  m_preview->hide();
}

void MiddleArea::SetPreviewVisible(bool on) {
  m_previewVisible = on;
  m_preview->setVisible(on);
  Arrange();
}

QSize MiddleArea::minimumSizeHint() const {
  const QSize totals = m_totals->minimumSizeHint();
  const QSize tabs = m_tabs->minimumSizeHint();
  return {std::max(totals.width(), tabs.width()),
          totals.height() + 2 * kGap + std::max(kMinPartHeight, tabs.height()) + kMinPartHeight};
}

void MiddleArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A minimised window reports a tiny size: keep the layout as it was.
  if (event->size().width() < 2 || event->size().height() < 2) return;
  Arrange();
}

void MiddleArea::Arrange() {
  const int w = width();
  const int totalsHeight = m_totals->sizeHint().height();
  const int available = height() - totalsHeight - 2 * kGap;
  if (m_baseAvailable < 0) {
    m_baseAvailable = available;
    m_baseTabHeight = static_cast<int>(available * kTabShare);
  }
  // Half of every change goes to the tab strip (truncated toward zero), the rest to the list.
  int tabHeight = m_baseTabHeight + (available - m_baseAvailable) / 2;
  // Never below what the pages need, while the list keeps its least height.
  const int tabsLeast = std::min(m_tabs->minimumSizeHint().height(), available - kMinPartHeight);
  tabHeight = std::clamp(tabHeight, std::max(0, tabsLeast), std::max(0, available));
  m_tabs->setGeometry(0, 0, w, tabHeight);
  const int totalsTop = tabHeight + kGap;
  m_totals->setGeometry(0, totalsTop, w, totalsHeight);
  const int listTop = totalsTop + totalsHeight + kGap;
  const int listHeight = std::max(0, height() - listTop);
  if (m_previewVisible) {
    const int paneWidth = w / 6;
    m_preview->setGeometry(0, listTop, paneWidth, listHeight);
    m_list->setGeometry(paneWidth + kGap, listTop, std::max(0, w - paneWidth - kGap), listHeight);
  } else {
    m_list->setGeometry(0, listTop, w, listHeight);
  }
}

}  // namespace tabulon
