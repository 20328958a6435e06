#include "gui/pages/calc_page_dlg.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

#include "core/text/number_text.h"

namespace tabulon {

namespace {

constexpr int kBoxWidth = 90;

QLabel* MakeLabel(QWidget* parent, const char* text, Qt::Alignment alignment = Qt::AlignLeft) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

}  // namespace

CCalcPageDlg::CCalcPageDlg(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("calcPageDlg"));
  Build();
}

QLineEdit* CCalcPageDlg::MakeBox(const char* name, const std::string& start) {
  auto* edit = new QLineEdit(QString::fromStdString(start), m_group);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAlignment(Qt::AlignCenter);
  QFont bold = QApplication::font();
  bold.setWeight(QFont::ExtraBold);
  edit->setFont(bold);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, QColor(0, 0, 255));
  edit->setPalette(palette);
  edit->setFixedWidth(kBoxWidth);
  edit->installEventFilter(this);
  return edit;
}

void CCalcPageDlg::Build() {
  m_group = new QGroupBox(QStringLiteral("尺寸价格计算"), this);
  m_group->setObjectName(QStringLiteral("calcGroup"));
  const CalcTexts start;

  struct BoxLayout {
    const char* name;
    std::string CalcTexts::*text;
    CalcMode mode;
    const char* label;
    const char* unit;
  };
  // Three rows of three boxes, in the order they are shown.
  const BoxLayout boxes[9] = {
      {"pixelWidthEdit", &CalcTexts::pixelWidth, CalcMode::FromPixels, "宽", "像素"},
      {"pixelHeightEdit", &CalcTexts::pixelHeight, CalcMode::FromPixels, "高", "像素"},
      {"resolutionEdit", &CalcTexts::resolution, CalcMode::FromPixels, "分辨率", "像素/英寸"},
      {"widthCmEdit", &CalcTexts::widthCm, CalcMode::FromSize, "宽", "厘米"},
      {"heightCmEdit", &CalcTexts::heightCm, CalcMode::FromSize, "高", "厘米"},
      {"areaEdit", &CalcTexts::area, CalcMode::FromArea, "面积", "㎡"},
      {"quantityEdit", &CalcTexts::quantity, CalcMode::FromPixels, "数量", ""},
      {"calcUnitPriceEdit", &CalcTexts::unitPrice, CalcMode::FromPixels, "单价", "元/㎡"},
      {"totalEdit", &CalcTexts::total, CalcMode::FromPixels, "总金额", "元"},
  };
  const char* rowLabels[3] = {"像素尺寸：", "输出尺寸：", "计算价格："};

  auto* grid = new QGridLayout(m_group);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(14);
  grid->setContentsMargins(16, 16, 16, 16);
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(MakeLabel(m_group, rowLabels[row]), row, 0);
    for (int k = 0; k < 3; ++k) {
      const BoxLayout& s = boxes[row * 3 + k];
      QLineEdit* edit = MakeBox(s.name, start.*s.text);
      m_boxes[static_cast<std::size_t>(row * 3 + k)] = {edit, s.text, s.mode};
      const int column = 1 + k * 3;
      grid->addWidget(MakeLabel(m_group, s.label, Qt::AlignRight), row, column);
      grid->addWidget(edit, row, column + 1);
      grid->addWidget(MakeLabel(m_group, s.unit), row, column + 2);
      if (k < 2) grid->setColumnMinimumWidth(column + 2, 70);
    }
  }
  // Placed by hand, not by a layout: a page smaller than the calculator (a
  // window that is not yet laid out) still shows its middle.
  m_group->resize(m_group->sizeHint());
  Centre();
}

QSize CCalcPageDlg::minimumSizeHint() const { return m_group->size(); }

void CCalcPageDlg::Centre() {
  // Integer division truncates toward zero, also when the page is the smaller.
  m_group->move((width() - m_group->width()) / 2, (height() - m_group->height()) / 2);
}

void CCalcPageDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A minimised window reports a tiny size: keep the calculator where it is.
  if (event->size().width() < 2 || event->size().height() < 2) return;
  Centre();
}

void CCalcPageDlg::Recalculate(CalcMode mode) {
  CalcTexts texts;
  // Full-width digits from a Chinese input method count as digits.
  for (const Box& b : m_boxes) texts.*b.text = AsciiNumberText(b.edit->text().toStdString());
  tabulon::Recalculate(texts, mode);
  for (const Box& b : m_boxes) {
    const QString text = QString::fromStdString(texts.*b.text);
    // Untouched boxes keep their cursor and undo history.
    if (b.edit->text() != text) b.edit->setText(text);
  }
}

bool CCalcPageDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // A context menu of the box does not take the focus away for good.
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      for (const Box& b : m_boxes) {
        if (b.edit == watched) {
          Recalculate(b.modeOnLeave);
          break;
        }
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tabulon
