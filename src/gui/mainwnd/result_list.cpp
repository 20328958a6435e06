#include "gui/mainwnd/result_list.h"

#include <QHeaderView>

#include "core/table/result_columns.h"

namespace tabulon {

CResultList::CResultList(QWidget* parent) : QTableView(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setShowGrid(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setMinimumSectionSize(kRowHeight);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  // Hidden sections are columns of width 0; the header must let them be that narrow.
  horizontalHeader()->setMinimumSectionSize(0);
  setFrameShape(QFrame::StyledPanel);
}

void CResultList::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  for (int c = 0; c < kResultColumnCount; ++c)
    SetColumnWidth(c, kResultColumns[static_cast<std::size_t>(c)].initialWidth);
}

int CResultList::ColumnWidth(int column) const {
  return horizontalHeader()->isSectionHidden(column) ? 0 : columnWidth(column);
}

void CResultList::SetColumnWidth(int column, int width) {
  if (width <= 0) {
    setColumnHidden(column, true);
    return;
  }
  setColumnHidden(column, false);
  setColumnWidth(column, width);
}

std::array<int, 12> CResultList::StoredColumnWidths() const {
  std::array<int, 12> widths{};
  for (int c = 1; c <= 12; ++c) widths[static_cast<std::size_t>(c - 1)] = ColumnWidth(c);
  return widths;
}

void CResultList::ApplyStoredColumnWidths(const std::array<int, 12>& widths) {
  for (int c = 1; c <= 12; ++c) SetColumnWidth(c, widths[static_cast<std::size_t>(c - 1)]);
}

}  // namespace tabulon
