#pragma once
// The calculator page: a pixel size and resolution give the printed size, area
// and price, or a printed size gives the pixel size needed. Leaving a box
// recomputes the others; the boxes are the page's whole state. It touches
// nothing else in the program.

#include <QWidget>

#include <array>

#include "core/calc/calculator.h"

class QGroupBox;
class QLineEdit;

namespace tabulon {

class CCalcPageDlg : public QWidget {
  Q_OBJECT

 public:
  explicit CCalcPageDlg(QWidget* parent = nullptr);

  // Reads the nine boxes, recomputes as mode says and writes the results back.
  void Recalculate(CalcMode mode);

  // The calculator's own size: the window keeps the page at least this large,
  // so every row stays usable.
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Box {
    QLineEdit* edit;
    std::string CalcTexts::*text;
    CalcMode modeOnLeave;
  };

  void Build();
  void Centre();
  QLineEdit* MakeBox(const char* name, const std::string& start);

  QGroupBox* m_group = nullptr;
  std::array<Box, 9> m_boxes{};
};

}  // namespace tabulon
