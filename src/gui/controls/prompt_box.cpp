/*
 * Builds modal message boxes on the stack under one caption; each call blocks in exec until the
 * user answers.
 */
#include "gui/controls/prompt_box.h"

namespace tabulon {

QString PromptCaption() { return QStringLiteral("提示"); }

void ShowPrompt(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, PromptCaption(), text, QMessageBox::Ok, parent);
  box.exec();
}

bool AskPromptYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, PromptCaption(), text, QMessageBox::Yes | QMessageBox::No, parent);
  // Any result other than Yes gives false.
  return box.exec() == QMessageBox::Yes;
}

}  // namespace tabulon
