#include "gui/customers/customer_prompts.h"

#include <QFileDialog>

#include "gui/controls/file_dialog_columns.h"
#include "gui/controls/prompt_box.h"

namespace tabulon {

// Both file dialogs have no owner window, like the rest of the dialog's prompts
// they are modal to the application.
QString SystemCustomerPrompts::AskExportPath() {
  QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("*.bak"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without extension gets ".bak"; replacing a file is confirmed
  // (the dialog's default).
  dialog.setDefaultSuffix(QStringLiteral("bak"));
  dialog.selectFile(QStringLiteral("客户信息导出"));
  PrepareFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

QString SystemCustomerPrompts::AskImportPath() {
  QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("文本文件(*.bak)"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("bak"));
  PrepareFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void SystemCustomerPrompts::ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  ShowPrompt(parent, icon, text);
}

}  // namespace tabulon
