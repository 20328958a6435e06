/*
 * Turns the main state into a print job input and opens its preview. PrintInputFromState gathers
 * the table and the print settings, and RunPrintCommand builds the job and hands it to a CPrintFrm
 * that deletes itself.
 */
#include "gui/print/print_command.h"

#include <QString>

#include "core/export/export_from_table.h"
#include "core/table/result_columns.h"
#include "gui/print/print_frm.h"
#include "gui/state/main_state.h"

namespace tabulon {

PrintJobInput PrintInputFromState(const MainState& state, int numberColumnWidth) {
  PrintJobInput input;
  input.table = ExportTableFromResultTable(state.table(), state.settings().columnWidths,
                                           state.customerName().toStdString());
  // The caller's number column width replaces the stored one only when the first column is the
  // number column and a width exists for it.
  if (!input.table.columns.empty() && input.table.columns.front() == kColNumber &&
      !input.table.widths.empty()) {
    input.table.widths.front() = numberColumnWidth;
  }
  input.title = state.settings().printTitle;
  input.footer = state.settings().printFooter;
  input.bodyRowHeight = state.settings().printLineHeight;
  return input;
}

CPrintFrm* RunPrintCommand(const PrintJobInput& input, QWidget* window) {
  auto* frame = new CPrintFrm(BuildPrintJob(input), window);
  frame->ShowPreview(QStringLiteral("预览"));
  return frame;
}

}  // namespace tabulon
