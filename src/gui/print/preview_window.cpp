/*
 * Builds the preview window's fixed tool bar over a PreviewPageView and wires it up. 打印 becomes
 * the printRequested signal and 关闭 closes the window, while page navigation and zoom call the view
 * directly. The view reports its page through currentPageChanged, and ShowPageNumber then updates
 * the page box, the count label and the previous and next actions to match it.
 */
#include "gui/print/preview_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>

#include <algorithm>

#include "gui/print/preview_page_view.h"

namespace tabulon {

namespace {

// Each action gets an object name so it can be found by name. The shortcut is set only for a
// non-empty key, so the default argument leaves the action without one.
QAction* AddAction(QToolBar* bar, const char* name, const QString& text, const QKeySequence& key = {}) {
  QAction* action = bar->addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  if (!key.isEmpty()) action->setShortcut(key);
  return action;
}

}  // namespace

PrintPreviewWindow::PrintPreviewWindow(QWidget* parent)
    : QMainWindow(parent),
      m_pages(new PreviewPageView(this)),
      m_pageBox(new QSpinBox(this)),
      m_countLabel(new QLabel(this)) {
  setCentralWidget(m_pages);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("previewToolBar"));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // With its view action disabled and the bar neither movable nor floatable, the user cannot hide
  // or detach the window's only tool bar.
  bar->toggleViewAction()->setEnabled(false);
  addToolBar(Qt::TopToolBarArea, bar);

  QAction* print = AddAction(bar, "printAction", QStringLiteral("打印"), QKeySequence(Qt::CTRL | Qt::Key_P));
  bar->addSeparator();
  m_previous = AddAction(bar, "previousPageAction", QStringLiteral("上一页"));
  m_pageBox->setObjectName(QStringLiteral("pageBox"));
  m_pageBox->setPrefix(QStringLiteral("第 "));
  m_pageBox->setSuffix(QStringLiteral(" 页"));
  // Without keyboard tracking, valueChanged comes only when the edit is finished, so typing 12
  // goes straight to page 12 instead of passing through page 1 first.
  m_pageBox->setKeyboardTracking(false);
  m_pageBox->setRange(1, 1);
  bar->addWidget(m_pageBox);
  m_countLabel->setObjectName(QStringLiteral("pageCountLabel"));
  m_countLabel->setContentsMargins(6, 0, 6, 0);
  bar->addWidget(m_countLabel);
  m_next = AddAction(bar, "nextPageAction", QStringLiteral("下一页"));
  bar->addSeparator();
  QAction* zoomIn = AddAction(bar, "zoomInAction", QStringLiteral("放大"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
  QAction* zoomOut = AddAction(bar, "zoomOutAction", QStringLiteral("缩小"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
  QAction* fitWidth = AddAction(bar, "fitWidthAction", QStringLiteral("适合宽度"));
  QAction* fitPage = AddAction(bar, "fitPageAction", QStringLiteral("整页"));
  bar->addSeparator();
  QAction* close = AddAction(bar, "closeAction", QStringLiteral("关闭"), QKeySequence(Qt::Key_Escape));

  connect(print, &QAction::triggered, this, &PrintPreviewWindow::printRequested);
  connect(close, &QAction::triggered, this, &QWidget::close);
  // Previous and next step from the view's current page; ShowPageNumber disables them at the first
  // and the last page.
  connect(m_previous, &QAction::triggered, this, [this] { m_pages->ShowPage(m_pages->currentPage() - 1); });
  connect(m_next, &QAction::triggered, this, [this] { m_pages->ShowPage(m_pages->currentPage() + 1); });
  connect(m_pageBox, &QSpinBox::valueChanged, m_pages, &PreviewPageView::ShowPage);
  connect(zoomIn, &QAction::triggered, m_pages, &PreviewPageView::ZoomIn);
  connect(zoomOut, &QAction::triggered, m_pages, &PreviewPageView::ZoomOut);
  connect(fitWidth, &QAction::triggered, m_pages, &PreviewPageView::FitWidth);
  connect(fitPage, &QAction::triggered, m_pages, &PreviewPageView::FitPage);
  connect(m_pages, &PreviewPageView::currentPageChanged, this, &PrintPreviewWindow::ShowPageNumber);
  ShowPageNumber(1);
}

void PrintPreviewWindow::ShowPageNumber(int page) {
  const int count = m_pages->pageCount();
  {
    const QSignalBlocker blocker(m_pageBox);
    // Signals are blocked so the value set here does not come back through valueChanged as another
    // ShowPage call. With 0 pages the range stays 1 to 1, the label reads 共 0 页 and both arrows
    // are disabled.
    m_pageBox->setRange(1, std::max(1, count));
    m_pageBox->setValue(page);
  }
  m_countLabel->setText(QStringLiteral("共 %1 页").arg(count));
  m_previous->setEnabled(page > 1);
  m_next->setEnabled(page < count);
}

void PrintPreviewWindow::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // m_closed is never reset, so closed() is emitted for the first close only.
  if (m_closed) return;
  m_closed = true;
  Q_EMIT closed();
}

}  // namespace tabulon
