// The calculator page on its own: the boxes at start, their look, and the
// recalculation when a box is left by the keyboard or the mouse.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QInputMethodEvent>
#include <QTest>

#include "gui/app/stat_app.h"
#include "gui/pages/calc_page_dlg.h"
#include "support/gui_fixture.h"

using namespace tabulon;
using test::Find;

namespace {

// In the order of the rows, left to right.
const char* const kBoxes[9] = {"pixelWidthEdit", "pixelHeightEdit", "resolutionEdit",
                               "widthCmEdit",    "heightCmEdit",    "areaEdit",
                               "quantityEdit",   "calcUnitPriceEdit", "totalEdit"};

// Converts UTF-8 literals to a QStringList, so that the Chinese expected texts in this source
// compare equal to what the widgets hold.
QStringList L(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* t : texts) list << QString::fromUtf8(t);
  return list;
}

// Reads the nine boxes in the order of kBoxes, which is the order every expected list in this file
// follows.
QStringList Texts(const QWidget& page) {
  QStringList texts;
  for (const char* name : kBoxes) texts << Find<QLineEdit>(page, name)->text();
  return texts;
}

// The page must be the active window: clicks and Tab only move focus, and so only trigger a
// recalculation, inside an active window. qFatal stops the whole run rather than letting every
// later check fail confusingly.
void ShowActive(QWidget& page) {
  page.resize(900, 500);
  page.show();
  page.activateWindow();
  if (!QTest::qWaitForWindowActive(&page)) qFatal("page not active");
}

}  // namespace

class CalcPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { CStatApp::PrepareProcess(); }

  // A freshly built page shows the defaults: resolution 240, area and total 0, quantity 1, unit
  // price 50.00, and empty pixel and size boxes.
  void startTextsAndLook() {
    CCalcPageDlg page;
    ShowActive(page);
    QCOMPARE(Texts(page), (L({"", "", "240", "", "", "0", "1", "50.00", "0"})));
    for (const char* name : kBoxes) {
      QLineEdit* box = Find<QLineEdit>(page, name);
      QCOMPARE(box->font().weight(), QFont::ExtraBold);
      QCOMPARE(box->font().family(), QApplication::font().family());
      QCOMPARE(box->palette().color(QPalette::Text), QColor(0, 0, 255));
      QCOMPARE(box->alignment(), Qt::AlignCenter);
      // Every box is compared with the first one, so all nine share a single size.
      QCOMPARE(box->size(), Find<QLineEdit>(page, "pixelWidthEdit")->size());
    }
    // Labels with empty text are skipped. The remaining ones come in the order findChildren
    // returns them, which the expected list depends on.
    QStringList labels;
    for (QLabel* l : page.findChildren<QLabel*>())
      if (!l->text().isEmpty()) labels << l->text();
    QCOMPARE(labels, (L({"像素尺寸：", "宽", "像素", "高", "像素", "分辨率", "像素/英寸",
                                  "输出尺寸：", "宽", "厘米", "高", "厘米", "面积", "㎡",
                                  "计算价格：", "数量", "单价", "元/㎡", "总金额", "元"})));
    for (QLabel* l : page.findChildren<QLabel*>())
      QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));  // nothing clipped
    // Only when the screenshot folder is set: 3000 by 2000 pixels are filled in and recalculated
    // from pixels before the page is saved as an image.
    if (qEnvironmentVariableIsSet("TABULON_SCREENSHOT_DIR")) {
      Find<QLineEdit>(page, "pixelWidthEdit")->setText(QStringLiteral("3000"));
      Find<QLineEdit>(page, "pixelHeightEdit")->setText(QStringLiteral("2000"));
      page.Recalculate(CalcMode::FromPixels);
      page.grab().save(qEnvironmentVariable("TABULON_SCREENSHOT_DIR") + QStringLiteral("/calc_page.png"));
    }
  }

  // Each step types into a box ("box=text"; "box" alone only visits it) and
  // leaves it with Tab, or by clicking another box ("box=text@other").
  void leavingABoxRecalculates_data() {
    // Each row lists the steps to take and the nine texts expected afterwards, in kBoxes order.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    // 3000 px at 300 px/in gives 3000 / 300 × 2.54 = 25.40 cm, and 2000 px gives 16.93 cm. The
    // area is 0.254 × 0.1693 ≈ 0.0430 m², and the total is 0.0430 × 1 × 50 = 2.15.
    QTest::newRow("pixels to size and price")
        << L({"pixelWidthEdit=3000", "pixelHeightEdit=2000", "resolutionEdit=300"})
        << L({"3000", "2000", "300", "25.40", "16.93", "0.0430", "1", "50.00", "2.15"});
    QTest::newRow("left by a click into another box")
        << L({"pixelWidthEdit=3000@resolutionEdit", "resolutionEdit=300@pixelHeightEdit",
                       "pixelHeightEdit=2000@quantityEdit"})
        << L({"3000", "2000", "300", "25.40", "16.93", "0.0430", "1", "50.00", "2.15"});
    // Going back from centimetres at the default 240 px/in: 30 / 2.54 × 240 ≈ 2834.6, which rounds
    // to 2835, and 20 cm gives 1890. The area is 0.3 × 0.2 = 0.06, and the total is 0.06 × 50 =
    // 3.00.
    QTest::newRow("size to pixels")
        << L({"widthCmEdit=30", "heightCmEdit=20"})
        << L({"2835", "1890", "240", "30", "20", "0.0600", "1", "50.00", "3.00"});
    // The typed area of 2 is kept while the sizes keep their values, and the total becomes 2 × 3 ×
    // 50 = 300.00.
    QTest::newRow("area alone changes only the total")
        << L({"pixelWidthEdit=3000", "pixelHeightEdit=2000", "resolutionEdit=300", "quantityEdit=3",
                       "areaEdit=2"})
        << L({"3000", "2000", "300", "25.40", "16.93", "2", "3", "50.00", "300.00"});
    // Leaving the resolution box with both pixel boxes empty fills the derived boxes with zeros,
    // while the pixel boxes stay empty.
    QTest::newRow("resolution left right after start")
        << L({"resolutionEdit"})
        << L({"", "", "240", "0.00", "0.00", "0.0000", "1", "50.00", "0.00"});
    // At 240 px/in, 3000 × 2000 px gives 31.75 × 21.17 cm and 0.0672 m². An empty quantity is left
    // empty, and the total drops to 0.00.
    QTest::newRow("emptied quantity")
        << L({"pixelWidthEdit=3000", "pixelHeightEdit=2000", "quantityEdit="})
        << L({"3000", "2000", "240", "31.75", "21.17", "0.0672", "", "50.00", "0.00"});
    // Leaving the total box recalculates it, so the 999 that was typed is overwritten with 2.15.
    QTest::newRow("a typed total is replaced")
        << L({"pixelWidthEdit=3000", "pixelHeightEdit=2000", "resolutionEdit=300", "totalEdit=999"})
        << L({"3000", "2000", "300", "25.40", "16.93", "0.0430", "1", "50.00", "2.15"});
    QTest::newRow("resolution 0 shows zeros")
        << L({"pixelWidthEdit=3000", "pixelHeightEdit=2000", "resolutionEdit=0"})
        << L({"3000", "2000", "0", "0.00", "0.00", "0.0000", "1", "50.00", "0.00"});
    QTest::newRow("resolution not a number")
        << L({"pixelWidthEdit=3000", "resolutionEdit=abc"})
        << L({"3000", "", "abc", "0.00", "0.00", "0.0000", "1", "50.00", "0.00"});
    // Too large to print: said so in words, never a plausible 0.
    QTest::newRow("pixel width 1e20")
        << L({"pixelWidthEdit=1e20", "pixelHeightEdit=2000"})
        << L({"1e20", "2000", "240", "超出范围", "21.17", "超出范围", "1", "50.00", "超出范围"});
    // Both pixel boxes hold 1e300, so the area product overflows. Every derived box then shows the
    // out-of-range word.
    QTest::newRow("area overflowing to infinity")
        << L({"pixelWidthEdit=1e300", "pixelHeightEdit=1e300"})
        << L({"1e300", "1e300", "240", "超出范围", "超出范围", "超出范围", "1", "50.00", "超出范围"});
    // Visiting the area box while it shows the word does not turn that word into a number.
    QTest::newRow("out-of-range area left again")
        << L({"pixelWidthEdit=1e20", "pixelHeightEdit=2000", "areaEdit"})
        << L({"1e20", "2000", "240", "超出范围", "21.17", "超出范围", "1", "50.00", "超出范围"});
  }
  // Runs each step in an active page, then compares all nine boxes once at the end.
  void leavingABoxRecalculates() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    CCalcPageDlg page;
    ShowActive(page);
    for (const QString& step : steps) {
      // The step is parsed at its first '=' and '@'. For example,
      // "pixelWidthEdit=3000@resolutionEdit" gives the box pixelWidthEdit, the text 3000 and
      // clickTo resolutionEdit. A step with no '=' gives an empty text and an empty click target.
      const QString box = step.section(u'=', 0, 0);
      const QString rest = step.section(u'=', 1);
      const QString text = rest.section(u'@', 0, 0);
      const QString clickTo = rest.section(u'@', 1);
      QLineEdit* edit = Find<QLineEdit>(page, box.toLatin1().constData());
      // The click is followed by a wait for focus, because focus can arrive a few events after the
      // click.
      QTest::mouseClick(edit, Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), 2000);
      if (step.contains(u'=')) {
        // Select-all and Delete empty the box first, so the typed text replaces the default (such
        // as the quantity of 1) instead of being appended to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // Confirms the box accepted every key before it is left. "quantityEdit=" types nothing and
        // leaves the box empty.
        QCOMPARE(edit->text(), text);
      }
      if (clickTo.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Tab);
      } else {
        QTest::mouseClick(Find<QLineEdit>(page, clickTo.toLatin1().constData()), Qt::LeftButton);
      }
      // Waiting for the focus to leave makes sure the leave, and with it the recalculation, has
      // been processed before the next step.
      QTRY_VERIFY_WITH_TIMEOUT(!edit->hasFocus(), 2000);
    }
    QCOMPARE(Texts(page), expected);
    // A word in a box is shown whole.
    for (const char* name : kBoxes) {
      QLineEdit* edit = Find<QLineEdit>(page, name);
      // The out-of-range word must fit the contents rectangle with 4 pixels to spare.
      if (edit->text() == QStringLiteral("超出范围"))
        QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= edit->contentsRect().width() - 4, name);
    }
  }

  // Digits typed with a Chinese input method are full-width; they count.
  void fullWidthDigitsCount() {
    CCalcPageDlg page;
    ShowActive(page);
    // Full-width digits, as a Chinese input method produces them.
    const std::pair<const char*, const char*> typed[] = {
        {"pixelWidthEdit", "３０００"}, {"pixelHeightEdit", "２０００"}, {"resolutionEdit", "３００"}};
    for (const auto& [name, text] : typed) {
      QLineEdit* edit = Find<QLineEdit>(page, name);
      QTest::mouseClick(edit, Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), 2000);
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(edit, Qt::Key_Delete);
      // The text is committed the way an input method does, not as key presses. The page then
      // shows ASCII digits and computes exactly as in the "pixels to size and price" row.
      QInputMethodEvent commit;
      commit.setCommitString(QString::fromUtf8(text));
      QApplication::sendEvent(edit, &commit);
      QTest::keyClick(edit, Qt::Key_Tab);
      QTRY_VERIFY_WITH_TIMEOUT(!edit->hasFocus(), 2000);
    }
    QCOMPARE(Texts(page), L({"3000", "2000", "300", "25.40", "16.93", "0.0430", "1", "50.00", "2.15"}));
  }

  void calculatorStaysCentred() {
    CCalcPageDlg page;
    ShowActive(page);
    auto* group = Find<QGroupBox>(page, "calcGroup");
    // The group's size at the first showing is the reference for every later check.
    const QSize size = group->size();
    // Smaller than the calculator too: its middle stays in the middle. The page
    // asks the window for the calculator's size.
    QCOMPARE(page.minimumSizeHint(), size);
    // The sizes include one smaller than the calculator (400×120) and one with an odd height
    // (601).
    for (QSize pageSize : {QSize(820, 440), QSize(1300, 800), QSize(400, 120), QSize(1000, 601)}) {
      page.resize(pageSize);
      // The size is polled because the window system may apply a resize later than the call.
      QTRY_COMPARE_WITH_TIMEOUT(page.size(), pageSize, 2000);
      // A tolerance of 2 in Manhattan length absorbs the half-pixel rounding of odd size
      // differences.
      QTRY_VERIFY_WITH_TIMEOUT((group->geometry().center() - page.rect().center()).manhattanLength() <= 2, 2000);
      QVERIFY(group->isVisible());
      // The group never stretches or shrinks with the page.
      QCOMPARE(group->size(), size);
    }
  }
};

// Creates the application and runs every private slot above in order, each data function feeding
// its test.
QTEST_MAIN(CalcPageTest)
#include "calc_page_test.moc"
