#include "gui/export/export_prompts.h"

#include <QFileDialog>

#include "gui/controls/file_dialog_columns.h"
#include "gui/controls/prompt_box.h"

namespace tabulon {

QString SystemExportPrompts::AskSavePath(QWidget* parent, ExportKind kind, const QString& folder) {
  const bool text = kind == ExportKind::Text;
  QFileDialog dialog(parent, QString(), folder,
                     text ? QStringLiteral("*.txt") : QStringLiteral("Excel文件 (*.xlsx)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without extension gets the one of the only file type; an
  // existing file is confirmed before it is replaced (the dialog's default).
  dialog.setDefaultSuffix(text ? QStringLiteral("txt") : QStringLiteral("xlsx"));
  dialog.selectFile(QStringLiteral("导出内容"));
  PrepareFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void SystemExportPrompts::ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  ShowPrompt(parent, icon, text);
}

bool SystemExportPrompts::AskYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  return AskPromptYesNo(parent, icon, text);
}

}  // namespace tabulon
