/*
 * Asks the rescan question in a Yes/No prompt box and returns AskPromptYesNo's answer as it is.
 */
#include "gui/pages/scan_question.h"

#include "gui/controls/prompt_box.h"

namespace tabulon {

bool MessageBoxScanQuestion::ContinueRescan(QWidget* parent) {
  return AskPromptYesNo(parent, QMessageBox::Question,
                        QStringLiteral("此文件夹已经扫描过，是否继续扫描？"));
}

}  // namespace tabulon
