#pragma once
// The about box.

#include <QDialog>

namespace tabulon {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace tabulon
