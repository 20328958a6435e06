/*
 * Builds the write-failure warning in one place and shows it either without blocking or blocking;
 * the two differ only in how the box is freed.
 */
#include "gui/controls/write_failure_box.h"

#include <QMessageBox>

#include <memory>

#include "gui/app/path_io.h"
#include "gui/controls/prompt_box.h"

namespace tabulon {

namespace {

QMessageBox* MakeBox(QWidget* parent, const std::filesystem::path& file, const Status& status) {
  auto* box = new QMessageBox(QMessageBox::Warning, PromptCaption(),
                              QStringLiteral("无法保存文件：%1\n%2")
                                  .arg(DisplayPath(file), DisplayText(status.message)),
                              QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("writeFailureBox"));
  return box;
}

}  // namespace

void ShowWriteFailure(QWidget* parent, const std::filesystem::path& file, const Status& status) {
  QMessageBox* box = MakeBox(parent, file, status);
  // open() returns at once, so the box has to delete itself when it is closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void ExecWriteFailure(QWidget* parent, const std::filesystem::path& file, const Status& status) {
  // Owned here: exec blocks until the box is closed, and it is freed on return.
  std::unique_ptr<QMessageBox> box(MakeBox(parent, file, status));
  box->exec();
}

}  // namespace tabulon
