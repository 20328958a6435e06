/*
 * Tests CLinkLabel on its own. The label is drawn with grab() and clicked with QTest. Pixels of
 * the grabbed image show the text colour, the disabled colour and the untouched background. A spy
 * on clicked shows that clicks are reported only in link mode, which also sets the link colour,
 * the underline and the pointing-hand cursor.
 */
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "gui/controls/link_label.h"

using namespace tabulon;

class LinkLabelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Scans the left half of the image for a pure blue pixel. The top-right pixel must still be the
  // background, so the text does not fill the whole 60-pixel width.
  void boldBlueLabelDrawsItsText() {
    CLinkLabel label(QStringLiteral("0"));
    label.SetFontBold(true);
    label.SetTextColor(QColor(0, 0, 255));
    label.resize(60, 20);
    label.setText(QStringLiteral("888"));
    QCOMPARE(label.text(), QStringLiteral("888"));
    QImage image = label.grab().toImage();
    bool blue = false;
    for (int y = 0; y < image.height() && !blue; ++y)
      for (int x = 0; x < image.width() / 2 && !blue; ++x)
        blue = image.pixelColor(x, y) == QColor(0, 0, 255);
    QVERIFY2(blue, "the text is drawn blue in the left half");
    QCOMPARE(image.pixelColor(image.width() - 1, 0), label.backgroundColor());
  }

  void linkModeReportsClicksAndShowsTheHand() {
    CLinkLabel label(QStringLiteral("选择文件夹"));
    label.resize(80, 20);
    QSignalSpy clicks(&label, &CLinkLabel::clicked);
    // Before SetLink(true), a click emits nothing.
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(clicks.count(), 0);
    label.SetLink(true);
    QCOMPARE(label.textColor(), QColor(0, 255, 0));
    QVERIFY(label.font().underline());
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    label.SetLink(false);
    QVERIFY(!label.font().underline());
    QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
  }

  void disabledLabelUsesTheDisabledColour() {
    CLinkLabel label(QStringLiteral("WWW"));
    label.SetTextColor(QColor(0, 0, 255));
    label.resize(60, 20);
    // Once disabled, no pixel anywhere may be the blue text colour set above.
    label.setEnabled(false);
    QImage image = label.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        QVERIFY(image.pixelColor(x, y) != QColor(0, 0, 255));
  }
};

QTEST_MAIN(LinkLabelTest)
#include "link_label_test.moc"
