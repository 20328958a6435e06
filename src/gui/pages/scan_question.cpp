#include "gui/pages/scan_question.h"

#include <QMessageBox>

namespace tabulon {

bool MessageBoxScanQuestion::ContinueRescan(QWidget* parent) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("提示"),
                  QStringLiteral("此文件夹已经扫描过，是否继续扫描？"),
                  QMessageBox::Yes | QMessageBox::No, parent);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace tabulon
