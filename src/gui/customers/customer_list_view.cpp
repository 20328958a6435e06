/*
 * Paints a loading message over the table's viewport while a flag is set.
 */
#include "gui/customers/customer_list_view.h"

#include <QPainter>

namespace tabulon {

CustomerListView::CustomerListView(QWidget* parent) : QTableView(parent) {}

QString CustomerListView::LoadingText() { return QStringLiteral("正在读取客户列表……"); }

void CustomerListView::SetLoading(bool loading) {
  // An unchanged state needs no repaint.
  if (loading == m_loading) return;
  m_loading = loading;
  viewport()->update();
}

void CustomerListView::paintEvent(QPaintEvent* event) {
  // The table paints first, so the text lands on top of the grid.
  QTableView::paintEvent(event);
  if (!m_loading) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(viewport()->rect(), Qt::AlignCenter, LoadingText());
}

}  // namespace tabulon
