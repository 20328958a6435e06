#pragma once
// The questions the customer dialog asks: the export and import file dialogs and
// its message boxes. Behind an interface so that tests can answer them.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tabulon {

class CustomerPrompts {
 public:
  virtual ~CustomerPrompts() = default;
  // The file to export to, from a save dialog suggesting "客户信息导出" with the
  // one filter "*.bak"; empty when cancelled.
  virtual QString AskExportPath() = 0;
  // The ".bak" file to import, from an open dialog; empty when cancelled.
  virtual QString AskImportPath() = 0;
  // A message with caption "提示" and an OK button.
  virtual void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) = 0;
};

class SystemCustomerPrompts : public CustomerPrompts {
 public:
  QString AskExportPath() override;
  QString AskImportPath() override;
  void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) override;
};

}  // namespace tabulon
