#include "gui/pages/rows_on_screen.h"

#include <QAbstractItemModel>
#include <QListView>

namespace tabulon {

std::vector<int> RowsOnScreen(const QListView& view) {
  std::vector<int> rows;
  const QAbstractItemModel* model = view.model();
  if (!model) return rows;
  const QRect screen = view.viewport()->rect();
  const int count = model->rowCount(view.rootIndex());
  const auto rectOf = [&](int row) { return view.visualRect(model->index(row, 0, view.rootIndex())); };
  // The first row that is not above the screen: rows above it end before the
  // screen's top; a row not laid out yet counts as below.
  int low = 0, high = count;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    const QRect at = rectOf(mid);
    if (at.isValid() && at.bottom() < screen.top()) low = mid + 1;
    else high = mid;
  }
  for (int row = low; row < count; ++row) {
    const QRect at = rectOf(row);
    if (!at.isValid() || at.top() > screen.bottom()) break;
    if (at.intersects(screen)) rows.push_back(row);
  }
  return rows;
}

}  // namespace tabulon
