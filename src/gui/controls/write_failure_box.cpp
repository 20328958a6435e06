#include "gui/controls/write_failure_box.h"

#include <QMessageBox>

#include "gui/app/path_io.h"

namespace tabulon {

void ShowWriteFailure(QWidget* parent, const std::filesystem::path& file, const Status& status) {
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("提示"),
                              QStringLiteral("无法保存文件：%1\n%2")
                                  .arg(DisplayPath(file), DisplayText(status.message)),
                              QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("writeFailureBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

}  // namespace tabulon
