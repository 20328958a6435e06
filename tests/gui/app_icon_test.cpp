/*
 * Checks that the window icon from AppIcon() and the installed PNG for each size are the same
 * picture at 16, 32, 48 and 256 pixels. It also checks that the Windows .ico holds exactly the
 * eight installed sizes, smallest first, each equal to its PNG.
 */
#include <QImage>
#include <QImageReader>
#include <QTest>

#include <array>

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

  // The Windows programs' .ico holds the same pictures, every size, in order.
  void windowsIconHoldsEveryInstalledPicture() {
    QImageReader ico(QStringLiteral(TABULON_ICON_DIR "/" TABULON_APP_ID ".ico"), "ico");
    const std::array sizes{16, 22, 24, 32, 48, 64, 128, 256};
    // The entry count must equal the eight sizes, so an extra or missing entry fails here.
    QCOMPARE(ico.imageCount(), static_cast<int>(sizes.size()));
    for (int size : sizes) {
      const QImage entry = ico.read().convertToFormat(QImage::Format_ARGB32);
      const QImage installed =
          QImage(QStringLiteral(TABULON_ICON_DIR "/%1/" TABULON_APP_ID ".png").arg(size))
              .convertToFormat(QImage::Format_ARGB32);
      QCOMPARE(entry.size(), QSize(size, size));
      QVERIFY2(entry == installed, qPrintable(QString::number(size)));
      // The reader moves on only between entries, as there is no image after the 256-pixel one.
      if (size != sizes.back()) QVERIFY(ico.jumpToNextImage());
    }
  }
};

QTEST_MAIN(AppIconTest)
#include "app_icon_test.moc"
