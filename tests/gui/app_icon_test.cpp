#include <QImage>
#include <QTest>

#include "gui/controls/app_icons.h"

// The window icon and the icons installed into the desktop's theme are one picture.
class AppIconTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void windowIconIsTheInstalledPicture_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 256}) QTest::newRow(qPrintable(QString::number(size))) << size;
  }

  void windowIconIsTheInstalledPicture() {
    QFETCH(int, size);
    const QImage window = tabulon::AppIcon().pixmap(size, size).toImage().convertToFormat(
        QImage::Format_ARGB32);
    const QImage installed =
        QImage(QStringLiteral(TABULON_ICON_DIR "/%1/" TABULON_APP_ID ".png").arg(size))
            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(installed.size(), QSize(size, size));
    QCOMPARE(window.size(), QSize(size, size));
    QVERIFY(window == installed);
  }
};

QTEST_MAIN(AppIconTest)
#include "app_icon_test.moc"
