#pragma once
// What the export commands read from the main window: the result list as it is
// shown (columns 0 to 12 that are not hidden, under the header's titles, with the
// displayed cell texts), the totals labels' texts and the customer selector's text.

#include <QString>

#include <array>

#include "core/export/export_table.h"

class QAbstractItemView;
class QTableView;

namespace tabulon {

// totals: quantity, area, amount, as the labels show them.
ExportTable BuildExportTable(const QTableView& view, const std::array<QString, 3>& totals,
                             const QString& customerName);

// Commits the cell edit open in the view, if any, and closes its editor, so that
// an export sees the typed value.
void CommitOpenEdit(QAbstractItemView& view);

}  // namespace tabulon
