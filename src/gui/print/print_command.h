#pragma once
// The "打印" command: the table as the exports take it, with the print title,
// footer and row height, shown in the print preview.

#include "core/print/print_from_table.h"

class QWidget;

namespace tabulon {

class CPrintFrm;
class MainState;

// The print job's input from the state: the visible columns with the list's
// widths (numberColumnWidth is the list's width of the row number column, which
// the state does not hold), the rows, the totals as the labels show them, the
// customer selector's text and the print settings.
PrintJobInput PrintInputFromState(const MainState& state, int numberColumnWidth);

// Builds the print job from input and opens its preview, maximised and
// captioned "预览"; window is hidden while the preview is open and shown again
// when it closes. Returns the frame, which deletes itself when the preview
// closes (its closed() signal comes first).
CPrintFrm* RunPrintCommand(const PrintJobInput& input, QWidget* window);

}  // namespace tabulon
