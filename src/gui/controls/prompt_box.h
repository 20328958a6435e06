#pragma once
// The program's short message boxes, all captioned "提示": shown modal to their
// parent and returning once the user answered.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tabulon {

// "提示", the caption of every message box the program shows.
QString PromptCaption();

// A message with an OK button.
void ShowPrompt(QWidget* parent, QMessageBox::Icon icon, const QString& text);
// A question with the buttons Yes and No; true for Yes.
bool AskPromptYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& text);

}  // namespace tabulon
