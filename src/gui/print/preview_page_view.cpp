/*
 * Lays pages out in one column, Pitch apart (the page height at the current zoom plus kGap), with
 * the vertical scroll bar's value in view pixels. Zoom changes go through SetZoom, which clamps
 * the zoom, empties the page cache when it changes, resizes the scroll bars and scrolls back to
 * the page that was current; ApplyFit derives a zoom from the view size for the fit modes and
 * reruns on each resize and each SetPages. Painting draws only pages crossing the view, taking
 * images from a small most-recently-used cache that PageImage fills through the drawer.
 */
#include "gui/print/preview_page_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tabulon {

namespace {

// ZoomIn and ZoomOut multiply or divide by this within [0.05, 4] screen pixels per paper unit:
// from 0.3, one ZoomIn gives 0.375.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.05;
constexpr double kMaxZoom = 4.0;

}  // namespace

PreviewPageView::PreviewPageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("previewPages"));
  viewport()->setAutoFillBackground(false);
  setFocusPolicy(Qt::StrongFocus);
}

// A non-positive paper size keeps the previous one; the cache is cleared because its images came
// from the old drawer, even when the zoom stays the same.
void PreviewPageView::SetPages(int pageCount, QSize paper, PageDrawer drawer) {
  m_pageCount = std::max(0, pageCount);
  if (paper.width() > 0 && paper.height() > 0) m_paper = paper;
  m_drawer = std::move(drawer);
  m_kept.clear();
  ApplyFit();
  ShowPage(1);
  // The page count changed even when the page did not.
  Q_EMIT currentPageChanged(m_current);
}

// Rounded and at least 1 x 1, so Pitch is at least kGap + 1 and never zero as a divisor; A4 (2100
// x 2970) at 0.3 gives 630 x 891 and a pitch of 903.
QSize PreviewPageView::PagePixels() const {
  return {std::max(1, static_cast<int>(std::lround(m_paper.width() * m_zoom))),
          std::max(1, static_cast<int>(std::lround(m_paper.height() * m_zoom)))};
}

void PreviewPageView::ShowPage(int page) {
  page = std::clamp(page, 1, std::max(1, m_pageCount));
  // Set while moving the bar so scrollContentsBy does not derive a page from a clamped position;
  // the last pages, which the bar cannot bring to the top, are still reported as asked.
  m_scrollingToPage = true;
  verticalScrollBar()->setValue((page - 1) * Pitch());
  m_scrollingToPage = false;
  SetCurrent(page);
  viewport()->update();
}

// Manual zoom sets Fit::None, so later resizes keep this zoom.
void PreviewPageView::ZoomIn() { SetZoom(m_zoom * kZoomStep, Fit::None); }
void PreviewPageView::ZoomOut() { SetZoom(m_zoom / kZoomStep, Fit::None); }

void PreviewPageView::FitWidth() {
  m_fit = Fit::Width;
  ApplyFit();
}

void PreviewPageView::FitPage() {
  m_fit = Fit::Page;
  ApplyFit();
}

// The current page is taken before anything moves and shown again after the scroll bars get their
// new range, so it stays at the top across a zoom.
void PreviewPageView::SetZoom(double zoom, Fit fit) {
  m_fit = fit;
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  const int page = m_current;
  if (zoom != m_zoom) {
    m_zoom = zoom;
    m_kept.clear();
  }
  UpdateScrollBars();
  ShowPage(page);
}

// With Fit::None the zoom stays, but SetZoom still refits the scroll bars to the view. For a view
// of 800 x 600 and A4 under Fit::Page: min(776 / 2100, 576 / 2970) gives about 0.194.
void PreviewPageView::ApplyFit() {
  const QSize area = viewport()->size() - QSize(2 * kGap, 2 * kGap);
  double zoom = m_zoom;
  if (m_fit == Fit::Width) {
    // Leave room for the vertical scroll bar that a page this wide needs.
    const int width = area.width() - (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
    zoom = static_cast<double>(std::max(1, width)) / m_paper.width();
  } else if (m_fit == Fit::Page) {
    zoom = std::min(static_cast<double>(std::max(1, area.width())) / m_paper.width(),
                    static_cast<double>(std::max(1, area.height())) / m_paper.height());
  }
  SetZoom(zoom, m_fit);
}

void PreviewPageView::UpdateScrollBars() {
  const QSize page = PagePixels();
  const QSize view = viewport()->size();
  // Each page plus its gap above, and one more gap below the last; the range ends a view-height
  // before the bottom.
  const int contentHeight = m_pageCount * Pitch() + kGap;
  const int contentWidth = page.width() + 2 * kGap;
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(std::max(1, Pitch() / 10));
  verticalScrollBar()->setRange(0, std::max(0, contentHeight - view.height()));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 10));
  horizontalScrollBar()->setRange(0, std::max(0, contentWidth - view.width()));
}

void PreviewPageView::SetCurrent(int page) {
  if (page == m_current) return;
  m_current = page;
  Q_EMIT currentPageChanged(page);
}

void PreviewPageView::scrollContentsBy(int, int) {
  if (!m_scrollingToPage && m_pageCount > 0) {
    const QScrollBar* bar = verticalScrollBar();
    // The page whose top part is at the view's top; at the end, the last page.
    const int page = bar->value() >= bar->maximum() && bar->maximum() > 0 ? m_pageCount : bar->value() / Pitch() + 1;
    SetCurrent(std::clamp(page, 1, m_pageCount));
  }
  viewport()->update();
}

// ApplyFit reruns SetZoom, so the scroll ranges follow the new view size even with Fit::None.
void PreviewPageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  ApplyFit();
}

// A hit is rotated to the front, keeping the deque in order of last use; a miss draws at zoom
// times the device pixel ratio, so a 2x screen gets twice the pixels drawn back at the page's
// logical size. Past kKeptPages the least recently used image is dropped. The reference returned
// may be reordered by the next call.
const QImage& PreviewPageView::PageImage(int page) {
  auto kept = std::find_if(m_kept.begin(), m_kept.end(), [page](const auto& p) { return p.first == page; });
  if (kept != m_kept.end()) {
    std::rotate(m_kept.begin(), kept, kept + 1);
    return m_kept.front().second;
  }
  const qreal ratio = devicePixelRatioF();
  QImage image = m_drawer ? m_drawer(page, m_zoom * ratio) : QImage();
  image.setDevicePixelRatio(ratio);
  ++m_pagesDrawn;
  m_kept.emplace_front(page, std::move(image));
  if (m_kept.size() > kKeptPages) m_kept.pop_back();
  return m_kept.front().second;
}

void PreviewPageView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), palette().color(QPalette::Dark));
  if (m_pageCount <= 0) return;
  const QSize page = PagePixels();
  const int top = verticalScrollBar()->value();
  const int viewWidth = viewport()->width();
  const int contentWidth = page.width() + 2 * kGap;
  // Centred when the page and its gaps fit the view width, else shifted by the horizontal scroll.
  const int left = contentWidth < viewWidth ? (viewWidth - page.width()) / 2 : kGap - horizontalScrollBar()->value();
  // The first page whose bottom may be in view: top 1000 with a pitch of 903 gives page 2; a top
  // above kGap gives page 1.
  const int first = std::max(1, (top - kGap) / Pitch() + 1);
  for (int p = first; p <= m_pageCount; ++p) {
    const QRect rect(left, kGap + (p - 1) * Pitch() - top, page.width(), page.height());
    // Pages go down in order, so the first one starting below the view ends the loop.
    if (rect.top() >= viewport()->height()) break;
    if (!rect.intersects(event->rect())) continue;
    // The shadow is offset 3 pixels down and right and drawn first, so the page covers all but its
    // edge.
    painter.fillRect(rect.translated(3, 3), palette().color(QPalette::Shadow));
    const QImage& image = PageImage(p);
    painter.drawImage(rect, image);
  }
}

}  // namespace tabulon
