#include "gui/print/print_command.h"

#include <QString>

#include "gui/print/print_frm.h"

namespace tabulon {

CPrintFrm* RunPrintCommand(const PrintJobInput& input, QWidget* window) {
  auto* frame = new CPrintFrm(BuildPrintJob(input), window);
  frame->ShowPreview(QStringLiteral("预览"));
  return frame;
}

}  // namespace tabulon
