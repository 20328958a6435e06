#pragma once
// The questions the export commands ask: the save dialog and the message boxes.
// Behind an interface so that tests can answer them.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tabulon {

enum class ExportKind { Text, Excel };

class ExportPrompts {
 public:
  virtual ~ExportPrompts() = default;
  // The file chosen in a save dialog that opens in folder (the working folder
  // when empty); empty when cancelled.
  virtual QString AskSavePath(QWidget* parent, ExportKind kind, const QString& folder) = 0;
  // A message with caption "提示" and an OK button.
  virtual void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) = 0;
  // A question with caption "提示" and the buttons Yes and No; true for Yes.
  virtual bool AskYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& text) = 0;
};

class SystemExportPrompts : public ExportPrompts {
 public:
  QString AskSavePath(QWidget* parent, ExportKind kind, const QString& folder) override;
  void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) override;
  bool AskYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& text) override;
};

}  // namespace tabulon
