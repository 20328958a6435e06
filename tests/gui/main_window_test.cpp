/*
 * Tests the main window CMainDlg and its preview pane on Qt's offscreen platform with a configured
 * 1920 x 1080 screen. Each test gives the window a temporary folder to read and write. A
 * Config.dat or CustomInfo.dat written there beforehand is what the window loads, and what closing
 * writes is read back through ProfileFile. Widgets are reached by object name through Find. Rows
 * come in through the window's MainState with test::AddBatch, or through a real scan. Preview
 * decodes run on a worker and are awaited with QTRY macros or a decodeFinished spy.
 */
#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QMessageBox>
#include <QFrame>
#include <QToolTip>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include "core/settings/app_settings.h"
#include "core/text/gb18030.h"
#include "gui/app/stat_app.h"
#include "gui/controls/link_label.h"
#include "gui/mainwnd/main_dlg.h"
#include "gui/state/main_state.h"
#include "gui/mainwnd/preview_pane.h"
#include "gui/mainwnd/result_list.h"
#include "gui/state/result_table_model.h"
#include "gui/pages/scan_page_dlg.h"
#include "support/gui_fixture.h"
#include "support/picture_bombs.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

using namespace tabulon;
using tabulon::test::Find;

class MainWindowTest : public QObject {
  Q_OBJECT

 public:
  // A desktop-sized screen (the offscreen platform's own is 800 x 600, smaller
  // than the window's minimum size): stored places are fitted to the screen.
  static void initMain() {
    // A path relative to the working folder: the platform's parameters are split
    // on ':', which a Windows drive letter holds.
    static QTemporaryDir dir(QStringLiteral("screen-XXXXXX"));
    // The directory is static so that it outlives initMain. QTEST_MAIN builds the application, and
    // with it the platform that reads this file, only after initMain returns.
    const QString config = QDir::current().relativeFilePath(dir.filePath(QStringLiteral("screen.json")));
    QFile file(config);
    // No test framework is running yet, so a failure ends the process with qFatal instead of a
    // QVERIFY.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
      qFatal("cannot write the screen configuration");
    file.close();
    // The platform plugin is chosen from this variable when the application is constructed, so it
    // must be set before then.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
  }

 private:
  // A widget's rectangle in the window's coordinates.
  static QRect InWindow(QWidget* child, QWidget* window) {
    // mapTo gives the child's top-left corner in the window's coordinates; the size is the child's
    // own.
    return QRect(child->mapTo(window, QPoint(0, 0)), child->size());
  }

 private Q_SLOTS:
  void initTestCase() {
    CStatApp::PrepareProcess();
    // Confirms the screen file took effect. The layout and fit tests below depend on this screen
    // size.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
  }

  // With no Config.dat in the folder, every value checked here is a built-in default.
  void defaultsWithoutConfigFile() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvane图片尺寸统计工具 1.2"));
    auto* list = Find<CResultList>(w, "resultList");
    // One width and one title per model column, 15 in all. The last two columns start with width
    // 0.
    const int widths[] = {50, 200, 200, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 0, 0};
    const char* titles[] = {"序号", "文件夹名", "文件名", "金额", "宽(cm)", "高(cm)", "数量", "像素尺寸",
                            "分辨率", "色深", "面积(㎡)", "单价(元/㎡)", "文件路径", "width", "height"};
    for (int c = 0; c < 15; ++c) {
      QCOMPARE(list->ColumnWidth(c), widths[c]);
      QCOMPARE(list->model()->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(titles[c]));
    }
    QCOMPARE(Find<QLineEdit>(w, "unitPriceEdit")->text(), QStringLiteral("50.00"));
    for (const char* name : {"totalQuantityLabel", "totalAreaLabel", "totalAmountLabel"}) {
      auto* label = Find<CLinkLabel>(w, name);
      QCOMPARE(label->text(), QStringLiteral("0"));
      QCOMPARE(label->textColor(), QColor(0, 0, 255));
      QVERIFY(label->font().bold());
    }
    auto* customers = Find<QComboBox>(w, "customerSelector");
    QCOMPARE(customers->count(), 1);
    QCOMPARE(customers->itemText(0), QStringLiteral("添加新客户..."));
    // The selector holds one item but starts with no current text.
    QCOMPARE(customers->currentText(), QString());
    QCOMPARE(Find<QLabel>(w, "statusLabel")->text(), QStringLiteral("状态：就绪"));
    QVERIFY(w.state().settings().listThumbnails);
    auto* tabs = Find<QTabWidget>(w, "tabStrip");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("扫描图片文件夹     "));
    QCOMPARE(tabs->tabText(2), QStringLiteral("尺寸价格计算器         "));
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(!Find<QCheckBox>(w, "previewCheck")->isChecked());
  }

  // The file is GB18030-encoded. dw switches the width and height titles to inches. blMoney=0
  // hides the amount column (column 3) with width 0, and blFileName=150 gives the file-name column
  // (column 2) a width of 150.
  void gbkConfigFileRetitlesAndHidesColumns() {
    QTemporaryDir dir;
    test::WriteBytes(test::ToPath(dir) / "Config.dat",
                     Utf8ToGb18030("[Setting]\r\ndw=英寸(inch)\r\nblMoney=0\r\nblFileName=150\r\n"));
    CMainDlg w(test::ToPath(dir), {});
    auto* list = Find<CResultList>(w, "resultList");
    QCOMPARE(list->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("宽(inch)"));
    QCOMPARE(list->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("高(inch)"));
    QCOMPARE(list->ColumnWidth(3), 0);
    QVERIFY(list->isColumnHidden(3));
    QCOMPARE(list->ColumnWidth(2), 150);
  }

  // Changes two widths the two ways the window allows, closes the window so it writes them, and
  // reads them back both from the file and through a second window.
  void closingWritesTheColumnWidths() {
    QTemporaryDir dir;
    {
      CMainDlg w(test::ToPath(dir), {});
      w.show();
      auto* list = Find<CResultList>(w, "resultList");
      list->horizontalHeader()->resizeSection(1, 150);  // as a drag of the border does
      list->SetColumnWidth(12, 0);
      QVERIFY(w.close());
    }
    ProfileFile file(test::ToPath(dir) / "Config.dat");
    MainSettings s = LoadMainSettings(file);
    // The stored widths start at column 1, because column 0 (序号) is not among them. The 150 is
    // column 1 and the final 0 is column 12.
    const StoredColumnWidths expected{150, 200, 90, 90, 90, 90, 90, 90, 90, 90, 90, 0};
    QCOMPARE(s.columnWidths, expected);
    // The key is read exactly as the window spells it when it stores the thumbnail option, which
    // stays at its default of 1.
    QCOMPARE(file.GetInt("Setting", "blListThunmPic", -1), 1);
    CMainDlg again(test::ToPath(dir), {});
    QCOMPARE(Find<CResultList>(again, "resultList")->ColumnWidth(1), 150);
  }

  // CustomInfo.dat alternates a name line and a price line. The names appear in file order,
  // followed by the entry for adding a customer, and nothing is selected.
  void customerSelectorListsNamesInFileOrder() {
    QTemporaryDir dir;
    test::WriteBytes(test::ToPath(dir) / "CustomInfo.dat",
                     Utf8ToGb18030("王记影楼\r\n30.00\r\nA Studio\r\n45\r\n"));
    CMainDlg w(test::ToPath(dir), {});
    auto* customers = Find<QComboBox>(w, "customerSelector");
    // The customer list is filled asynchronously; this waits until the window reports it loaded.
    QTRY_VERIFY(!w.CustomerListPending());
    QCOMPARE(customers->count(), 3);
    QCOMPARE(customers->itemText(0), QStringLiteral("王记影楼"));
    QCOMPARE(customers->itemText(1), QStringLiteral("A Studio"));
    QCOMPARE(customers->itemText(2), QStringLiteral("添加新客户..."));
    QCOMPARE(customers->currentIndex(), -1);
  }

  // From 1000 x 640, adding 100 to the height moves the status line down 100 and shares the rest
  // half and half. The tab strip grows 50, and the list moves down 50 and grows 50. Adding 100 to
  // the width moves the right-hand buttons by 100 and widens the tab strip, the list and the
  // status line by 100.
  void resizeSharesHeightHalfAndHalf() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    w.resize(1000, 640);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* tabs = Find<QWidget>(w, "tabStrip");
    QWidget* list = Find<QWidget>(w, "resultList");
    QWidget* status = Find<QWidget>(w, "statusLabel");
    QWidget* exitButton = Find<QWidget>(w, "exitButton");
    QWidget* clearButton = Find<QWidget>(w, "clearButton");
    QWidget* price = Find<QWidget>(w, "unitPriceEdit");
    const QRect tab0 = InWindow(tabs, &w), list0 = InWindow(list, &w), status0 = InWindow(status, &w);
    const QRect exit0 = InWindow(exitButton, &w), clear0 = InWindow(clearButton, &w);
    const QRect price0 = InWindow(price, &w);

    w.resize(1000, 740);
    QTRY_COMPARE(InWindow(status, &w).top(), status0.top() + 100);
    QCOMPARE(InWindow(tabs, &w).height(), tab0.height() + 50);
    QCOMPARE(InWindow(list, &w).top(), list0.top() + 50);
    QCOMPARE(InWindow(list, &w).bottom(), list0.bottom() + 100);
    QCOMPARE(InWindow(price, &w).top(), price0.top() + 50);

    w.resize(1100, 740);
    QTRY_COMPARE(InWindow(exitButton, &w).left(), exit0.left() + 100);
    QCOMPARE(InWindow(clearButton, &w).left(), clear0.left() + 100);
    QCOMPARE(InWindow(tabs, &w).width(), tab0.width() + 100);
    QCOMPARE(InWindow(list, &w).width(), list0.width() + 100);
    QCOMPARE(InWindow(status, &w).width(), status0.width() + 100);

    // An odd change: the tab strip's half is truncated toward zero.
    w.resize(1100, 741);
    // 101 extra pixels: the tab strip gets 101 / 2 = 50, and the list takes the remaining 51.
    QTRY_COMPARE(InWindow(status, &w).top(), status0.top() + 101);
    QCOMPARE(InWindow(tabs, &w).height(), tab0.height() + 50);
    QCOMPARE(InWindow(list, &w).height(), list0.height() + 51);
    // A change of -41: -41 / 2 truncates to -20, not -21.
    w.resize(1100, 640 - 41);
    QTRY_COMPARE(InWindow(tabs, &w).height(), tab0.height() - 20);
  }

  // The pane's width is middleArea's width divided by 6 in integers; a middle area 990 wide gives
  // 165. The pane starts where the list's top was, and the list moves to its right. Unchecking the
  // box puts the list back at x 0.
  void previewPaneTakesASixthOfTheWidth() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    w.resize(1000, 640);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* list = Find<QWidget>(w, "resultList");
    QWidget* middle = Find<QWidget>(w, "middleArea");
    auto* pane = Find<PreviewPane>(w, "previewPane");
    const int listTop = list->y();
    Find<QCheckBox>(w, "previewCheck")->setChecked(true);
    QVERIFY(pane->isVisible());
    QCOMPARE(pane->width(), middle->width() / 6);
    QCOMPARE(pane->y(), listTop);
    QVERIFY(list->x() > pane->geometry().right());
    Find<QCheckBox>(w, "previewCheck")->setChecked(false);
    QVERIFY(!pane->isVisible());
    QCOMPARE(list->x(), 0);
  }

  void enterAndEscapeDoNotCloseTheWindow() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Return, Enter and Escape go to each of these focused widgets in turn, and the window must
    // still be visible after each one.
    for (const char* name : {"unitPriceEdit", "resultList", "customerSelector"}) {
      QWidget* target = Find<QWidget>(w, name);
      target->setFocus();
      QTest::keyClick(target, Qt::Key_Return);
      QTest::keyClick(target, Qt::Key_Enter);
      QTest::keyClick(target, Qt::Key_Escape);
      QVERIFY2(w.isVisible(), name);
    }
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
  }

  void homePageGoesToTheDesktop() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    // RecordingDesktop keeps the URLs the window asks it to open instead of opening them.
    auto desktop = std::make_shared<test::RecordingDesktop>();
    w.SetDesktop(desktop);
    w.OpenHomePage();
    QCOMPARE(desktop->opened.size(), std::size_t(1));
    // The build's copy of the README, found the way an installed copy finds its own.
    QVERIFY(desktop->opened[0].isLocalFile());
    QVERIFY(QFileInfo(desktop->opened[0].toLocalFile()).isFile());
    QCOMPARE(QFileInfo(desktop->opened[0].toLocalFile()).fileName(), QStringLiteral("README.md"));
  }

  // The help menu's items are on and wired: each one, triggered as a click does,
  // runs its command (a disabled or unconnected item does nothing).
  void helpMenuItemsRunTheirCommands() {
    // The About box is modal, so trigger() does not return until the box is closed. A timer polls
    // every 10 ms for the active modal widget, records its title and closes it. After 10 seconds
    // without a box, the timer stops and leaves shown empty, so the comparison fails.
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    auto desktop = std::make_shared<test::RecordingDesktop>();
    w.SetDesktop(desktop);
    Find<QAction>(w, "actionHomePage")->trigger();
    QCOMPARE(desktop->opened.size(), std::size_t(1));

    QString shown;
    QElapsedTimer waited;
    waited.start();
    QTimer closer;
    connect(&closer, &QTimer::timeout, &w, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box && waited.elapsed() < 10000) return;
      closer.stop();
      if (box) {
        shown = box->windowTitle();
        box->close();
      }
    });
    closer.start(10);
    Find<QAction>(w, "actionAbout")->trigger();
    // The timer normally stops itself; this stops it as well when trigger() returned without a
    // box.
    closer.stop();
    QCOMPARE(shown, QStringLiteral("关于"));
  }

  void previewFitsThePictureAndKeepsItDecoded() {
    // FitRect scales a picture to fit the area, keeping its shape, and centres it. 200 x 100 in
    // 100 x 300 scales by 0.5 to 100 x 50, with top (300 - 50) / 2 = 125. 100 x 400 scales by 0.75
    // to 75 x 300, with left (100 - 75) / 2 = 12.5, which becomes 12. An empty size gives an empty
    // rectangle.
    QCOMPARE(PreviewPane::FitRect(QSize(200, 100), QSize(100, 300)), QRect(0, 125, 100, 50));
    QCOMPARE(PreviewPane::FitRect(QSize(100, 400), QSize(100, 300)), QRect(12, 0, 75, 300));
    QCOMPARE(PreviewPane::FitRect(QSize(), QSize(100, 300)), QRect());

    test::TempDir dir;
    const std::filesystem::path file = dir / "照片 #1.png";
    QVERIFY(SavePicture(file, 600, 400, Qt::red));
    PreviewPane pane;
    pane.resize(150, 300);
    pane.SetPath(file);
    QTRY_VERIFY_WITH_TIMEOUT(pane.hasPicture(), 10000);
    QVERIFY(!pane.isDecoding());
    // A missing file empties the pane at once; no wait is needed.
    pane.SetPath(dir / "missing.png");
    QVERIFY(!pane.hasPicture());
    test::WriteBytes(dir / "broken.png", "not a picture");
    pane.SetPath(dir / "broken.png");
    // Bytes that are not a picture end the decode without a picture.
    QTRY_VERIFY_WITH_TIMEOUT(!pane.isDecoding(), 10000);
    QVERIFY(!pane.hasPicture());
  }

  // Every bomb is refused by its header: the pane stays empty (the colour
  // progressive JPEG used to pass a JPEG budget of 1.1 Gpx and take 6.5 GB).
  void previewRefusesEveryBomb_data() {
    QTest::addColumn<QByteArray>("bytes");
    // One data row per bomb, named by the bomb.
    for (const test::PictureBomb& bomb : test::PictureBombs())
      QTest::newRow(bomb.name) << QByteArray::fromStdString(bomb.bytes);
  }
  void previewRefusesEveryBomb() {
    QFETCH(QByteArray, bytes);
    test::TempDir dir;
    test::WriteBytes(dir / "bomb", bytes.toStdString());
    PreviewPane pane;
    pane.resize(400, 300);
    QSignalSpy done(&pane, &PreviewPane::decodeFinished);
    pane.SetPath(dir / "bomb");
    // The decode must end within 10 seconds. A pane left empty after it ends means the bomb was
    // refused.
    QVERIFY(done.wait(10000));
    QVERIFY(!pane.hasPicture());
  }

  // A PNG whose header claims 70000 × 70000 pixels is refused without a decode;
  // a newer path replaces an older decode; a replaced file is decoded anew and a
  // deleted one leaves the pane empty.
  void previewRefusesBombsAndFollowsTheFile() {
    test::TempDir dir;
    test::PngLayout bomb;
    // Only the header claims this size; the data chunk holds just 4096 bytes.
    bomb.width = bomb.height = 70000;
    bomb.idatBytes = 4096;
    test::WriteBytes(dir / "bomb.png", test::MakePng(bomb));
    PreviewPane pane;
    pane.resize(150, 300);
    QSignalSpy done(&pane, &PreviewPane::decodeFinished);
    pane.SetPath(dir / "bomb.png");
    QVERIFY(done.wait(10000));
    QVERIFY(!pane.hasPicture());

    const std::filesystem::path a = dir / "a.png", b = dir / "b.png";
    QVERIFY(SavePicture(a, 3000, 2000, Qt::red));
    QVERIFY(SavePicture(b, 60, 40, Qt::blue));
    // The large picture is still decoding when the small one is requested; only b's blue may end
    // up in the pane.
    pane.SetPath(a);
    pane.SetPath(b);
    QTRY_VERIFY_WITH_TIMEOUT(pane.hasPicture() && !pane.isDecoding(), 10000);
    QCOMPARE(pane.image().pixelColor(5, 5), QColor(Qt::blue));
    // Nothing of a may come in late.
    QTest::qWait(0);
    QCOMPARE(pane.image().pixelColor(5, 5), QColor(Qt::blue));

    // The green picture is written under another name and renamed over b, so b is replaced whole.
    // Setting the same path again must decode it anew.
    QVERIFY(SavePicture(b, 60, 40, Qt::green, "b2.png"));
    std::filesystem::rename(dir / "b2.png", b);
    pane.SetPath(b);
    QTRY_VERIFY_WITH_TIMEOUT(pane.hasPicture() && pane.image().pixelColor(5, 5) == QColor(Qt::green), 10000);
    // After the file is removed, setting its path again leaves the pane empty without waiting.
    std::filesystem::remove(b);
    pane.SetPath(b);
    QVERIFY(!pane.hasPicture());
  }

  // The same path again: the worker looks at the file (the GUI thread never
  // does); an unchanged file gets its decoded picture back, not a new decode,
  // while a changed one is decoded anew.
  void previewLooksAtTheSameFileAgainOnTheWorker_data() {
    QTest::addColumn<bool>("replaced");
    QTest::newRow("unchanged") << false;
    QTest::newRow("replaced") << true;
  }
  void previewLooksAtTheSameFileAgainOnTheWorker() {
    QFETCH(bool, replaced);
    test::TempDir dir;
    const std::filesystem::path file = dir / "a.png";
    QVERIFY(SavePicture(file, 60, 40, Qt::red));
    PreviewPane pane;
    pane.resize(150, 300);
    pane.SetPath(file);
    QTRY_VERIFY_WITH_TIMEOUT(pane.hasPicture() && !pane.isDecoding(), 10000);
    // The cache key identifies the image data. An equal key later means the pane kept the same
    // decoded image rather than decoding again.
    const qint64 decoded = pane.image().cacheKey();
    if (replaced) {
      QVERIFY(SavePicture(file, 60, 40, Qt::green, "b.png"));
      std::filesystem::rename(dir / "b.png", file);
    }
    QSignalSpy done(&pane, &PreviewPane::decodeFinished);
    pane.SetPath(file);
    // Even for an unchanged file, the pane reports decoding right after SetPath, because the look
    // at the file is queued to the worker.
    QVERIFY(pane.isDecoding());
    QVERIFY(done.wait(10000));
    QVERIFY(pane.hasPicture());
    QCOMPARE(pane.image().cacheKey() == decoded, !replaced);
    QCOMPARE(pane.image().pixelColor(5, 5), replaced ? QColor(Qt::green) : QColor(Qt::red));
  }

  // The preview follows the current row when the arrow keys move it.
  void previewFollowsTheCurrentRow() {
    test::TempDir dir;
    QVERIFY(SavePicture(dir / "1.png", 60, 40, Qt::red));
    QVERIFY(SavePicture(dir / "2.png", 60, 40, Qt::blue));
    CMainDlg w(dir.path(), {});
    // Two rows, whose files are the two pictures saved in the test folder.
    test::AddBatch(w.state(), {test::Picture("p", "1.png", dir.path().string(), 1, 1, 60, 40, 72),
                               test::Picture("p", "2.png", dir.path().string(), 1, 1, 60, 40, 72)});
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Find<QCheckBox>(w, "previewCheck")->setChecked(true);
    auto* pane = Find<PreviewPane>(w, "previewPane");
    CResultList* list = w.resultList();
    // Column 2 is the file-name column. The click makes row 0 current, and the pane loads its
    // picture.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 2)).center());
    QTRY_VERIFY_WITH_TIMEOUT(pane->hasPicture() && pane->path() == dir / "1.png", 10000);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    // The pane's path follows the key press at once; the decode follows.
    QCOMPARE(pane->path(), dir / "2.png");
    QTRY_VERIFY_WITH_TIMEOUT(pane->hasPicture() && !pane->isDecoding(), 10000);
    QCOMPARE(pane->image().pixelColor(2, 2), QColor(Qt::blue));
    // Off and on again: the current row shows at once.
    Find<QCheckBox>(w, "previewCheck")->setChecked(false);
    // Turning the preview off empties the pane, and turning it back on sets the current row's path
    // without another click.
    QVERIFY(!pane->hasPicture());
    Find<QCheckBox>(w, "previewCheck")->setChecked(true);
    QCOMPARE(pane->path(), dir / "2.png");
  }

  // A scan whose batch merges leaves no row selected: the preview then shows
  // nothing, as after a delete, until a row is clicked again.
  void previewEmptiesWhenAMergeLeavesNoRowSelected() {
    test::TempDir dir;
    // imenucheck1=1 turns on merging rows of the same size. 1.png and 3.png are both 60 x 40;
    // 2.png is 80 x 40.
    test::WriteBytes(dir / "Config.dat", "[Setting]\r\nimenucheck1=1\r\n");
    for (const char* sub : {"a", "b"}) std::filesystem::create_directory(dir / sub);
    QVERIFY(SavePicture(dir / "a" / "1.png", 60, 40, Qt::red));
    QVERIFY(SavePicture(dir / "a" / "2.png", 80, 40, Qt::blue));
    QVERIFY(SavePicture(dir / "b" / "3.png", 60, 40, Qt::green));
    CMainDlg w(dir.path(), {});
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* previewBox = Find<QCheckBox>(w, "previewCheck");
    QTest::mouseClick(previewBox, Qt::LeftButton);
    QVERIFY(previewBox->isChecked());
    auto* pane = Find<PreviewPane>(w, "previewPane");
    CResultList* list = w.resultList();
    CScanPageDlg* page = w.scanPage();
    // The spy exists before the click, and done.count() covers a scan that finished during the
    // click itself, before wait() is called.
    auto scan = [&](const char* sub) {
      page->SetFolder(dir / sub);
      QSignalSpy done(page, &CScanPageDlg::scanFinished);
      QTest::mouseClick(Find<QToolButton>(w, "scanStartButton"), Qt::LeftButton);
      return done.count() > 0 || done.wait(20000);
    };
    auto clickRow = [&](int row) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualRect(list->model()->index(row, kColFileName)).center());
    };

    QVERIFY(scan("a"));
    QCOMPARE(list->model()->rowCount(), 2);
    clickRow(1);
    QCOMPARE(list->SelectedRow(), 1);
    QCOMPARE(pane->path(), dir / "a" / "2.png");
    QTRY_VERIFY_WITH_TIMEOUT(pane->hasPicture(), 10000);

    // 3.png merges into the row of 1.png, whose quantity becomes 2, so the table still has 2 rows
    // and the selection is cleared.
    QVERIFY(scan("b"));
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(w.state().table().cell(0, kColQuantity), std::string("2"));
    QCOMPARE(list->SelectedRow(), -1);
    QCOMPARE(pane->path(), std::filesystem::path());
    QVERIFY(!pane->hasPicture());

    clickRow(1);
    QCOMPARE(pane->path(), dir / "a" / "2.png");
  }

  // Qt's own buttons speak Chinese once the translation is installed.
  void qtDialogsAreInChinese() {
    QVERIFY(CStatApp::InstallQtTranslation(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    const struct {
      QMessageBox::StandardButton button;
      const char* english;
    } buttons[] = {{QMessageBox::Yes, "Yes"}, {QMessageBox::No, "No"}, {QMessageBox::Ok, "OK"},
                   {QMessageBox::Cancel, "Cancel"}};
    for (const auto& b : buttons) {
      const QString text = box.button(b.button)->text();
      QVERIFY2(!text.contains(QString::fromLatin1(b.english)), qPrintable(text));
      // Every button text has a CJK character.
      QVERIFY2(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }),
               qPrintable(text));
    }
  }

  // At the smallest width the window allows, no two controls of the top and
  // bottom bars overlap and no text is cut.
  void barsFitAtTheMinimumWidth() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    // The minimum size hint may be narrower than minimumWidth. The window then stays at its
    // minimum width, which the comparison below allows for.
    for (int width : {w.minimumSizeHint().width(), 860, 1000}) {
      w.resize(width, 640);
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QCOMPARE(w.width(), std::max(width, w.minimumWidth()));
      for (const char* barName : {"totalsRow", "topRow"}) {
        auto* bar = Find<QWidget>(w, barName);
        QList<QWidget*> controls;
        // QFrame controls are left out here. QLabel derives from QFrame, so labels are added back
        // by the next loop.
        for (QWidget* c : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
          if (c->isVisible() && !qobject_cast<QFrame*>(c)) controls << c;
        for (QWidget* c : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
          if (c->isVisible() && !controls.contains(c)) controls << c;
        for (int i = 0; i < controls.size(); ++i) {
          QWidget* c = controls[i];
          const QString what = QStringLiteral("%1 at %2: %3").arg(QString::fromLatin1(barName)).arg(width).arg(c->objectName());
          // Each control must lie inside its bar, be no narrower than its minimum size hint, and,
          // for a label, be at least as wide as its text. With j starting after i, each pair of
          // controls is checked for overlap once.
          QVERIFY2(bar->rect().contains(c->geometry()), qPrintable(what + QStringLiteral(" leaves the bar")));
          QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(what + QStringLiteral(" is squeezed")));
          if (auto* label = qobject_cast<QLabel*>(c))
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(what + QStringLiteral(" cuts ") + label->text()));
          for (int j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!c->geometry().intersects(controls[j]->geometry()),
                     qPrintable(what + QStringLiteral(" overlaps ") + controls[j]->objectName()));
        }
      }
      // When TABULON_SHOTS names a folder, a screenshot of each width is saved there.
      if (!qEnvironmentVariableIsEmpty("TABULON_SHOTS"))
        w.grab().save(qEnvironmentVariable("TABULON_SHOTS") + QStringLiteral("/main-%1.png").arg(width));
    }
  }

  // At the smallest size the window allows, every page shows every control of
  // its own whole (the calculator's three rows among them), and the list keeps
  // some rows. Pages are switched by clicks on their tabs.
  void everyPageIsWholeAtTheMinimumSize() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A resize to 1 x 1 is clamped to the window's minimum size, which the next line waits for.
    w.resize(1, 1);
    QTRY_COMPARE_WITH_TIMEOUT(w.size(), w.minimumSize(), 5000);
    auto* tabs = Find<QTabWidget>(w, "tabStrip");
    for (int i = 0; i < tabs->count(); ++i) {
      // Pages are switched by clicking the centre of each tab's rectangle in the tab bar.
      QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
      QCOMPARE(tabs->currentIndex(), i);
      QWidget* page = tabs->currentWidget();
      QTRY_VERIFY_WITH_TIMEOUT(page->isVisible(), 5000);
      const QString name = page->objectName();
      QVERIFY2(page->height() >= page->minimumSizeHint().height(), qPrintable(name));
      // Only visible line edits, buttons and labels are checked, and each must lie inside its
      // page's rectangle.
      for (QWidget* c : page->findChildren<QWidget*>()) {
        if (!c->isVisible() || !(qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractButton*>(c) ||
                                 qobject_cast<QLabel*>(c)))
          continue;
        const QRect inPage(c->mapTo(page, QPoint(0, 0)), c->size());
        QVERIFY2(page->rect().contains(inPage),
                 qPrintable(QStringLiteral("%1: %2 (%3) is cut").arg(name, c->objectName(), QString::fromLatin1(c->metaObject()->className()))));
      }
      if (!qEnvironmentVariableIsEmpty("TABULON_SHOTS"))
        w.grab().save(qEnvironmentVariable("TABULON_SHOTS") + QStringLiteral("/smallest-%1.png").arg(i));
    }
    // At the minimum size the list keeps at least 60 pixels of height.
    QVERIFY(w.resultList()->height() >= 60);
  }

  // FitToScreen is tried on a 1920 x 1040 screen with a 640 x 480 minimum. A rectangle hanging off
  // the right, at 1500 + 800 > 1920, is moved to x 1120. At 900 + 600 > 1040 it is moved to y 440.
  // A size larger than the screen shrinks to it, a negative origin is moved to 0, and a size below
  // the minimum grows to it with its place kept.
  void fitToScreen_data() {
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("fitted");
    const QRect screen(0, 0, 1920, 1040);
    QTest::newRow("fits") << QRect(100, 50, 1000, 640) << QRect(100, 50, 1000, 640);
    QTest::newRow("100000 square") << QRect(0, 0, 100000, 100000) << screen;
    QTest::newRow("too wide, pulled left") << QRect(500, 10, 3000, 600) << QRect(0, 10, 1920, 600);
    QTest::newRow("hanging off the right") << QRect(1500, 900, 800, 600) << QRect(1120, 440, 800, 600);
    QTest::newRow("off the top left") << QRect(-300, -200, 800, 600) << QRect(0, 0, 800, 600);
    QTest::newRow("below the minimum") << QRect(10, 10, 100, 50) << QRect(10, 10, 640, 480);
  }
  void fitToScreen() {
    QFETCH(QRect, stored);
    QFETCH(QRect, fitted);
    QCOMPARE(CMainDlg::FitToScreen(stored, QRect(0, 0, 1920, 1040), QSize(640, 480)), fitted);
    // A second screen to the right of the first.
    QCOMPARE(CMainDlg::FitToScreen(stored.translated(1920, 0), QRect(1920, 0, 1920, 1040), QSize(640, 480)),
             fitted.translated(1920, 0));
  }

  // A stored size of 100000 x 100000 opens a window the size of the screen (or
  // its own minimum size, where the screen is smaller: the offscreen screen of
  // the tests is 800 x 600), and that is what is stored again.
  void hugeStoredWindowIsCutToTheScreen() {
    QTemporaryDir dir;
    QVERIFY(ProfileFile(test::ToPath(dir) / "Config.dat")
                .Write("Setting", {{"WindowLeft", "0"}, {"WindowTop", "0"}, {"WindowWidth", "100000"},
                                   {"WindowHeight", "100000"}}));
    QSize largest;
    {
      CMainDlg w(test::ToPath(dir), {});
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      // The largest size allowed is the available screen area, grown to the window's minimum size
      // where that is larger.
      largest = QGuiApplication::primaryScreen()->availableGeometry().size().expandedTo(w.minimumSize());
      QVERIFY2(w.width() <= largest.width() && w.height() <= largest.height(),
               qPrintable(QStringLiteral("%1 x %2").arg(w.width()).arg(w.height())));
      QVERIFY(w.close());
    }
    const ProfileFile stored(test::ToPath(dir) / "Config.dat");
    // What closing wrote back must be no larger than that size either.
    QVERIFY2(stored.GetInt("Setting", "WindowWidth", 0) <= largest.width() &&
                 stored.GetInt("Setting", "WindowHeight", 0) <= largest.height(),
             qPrintable(QString::fromStdString(stored.GetString("Setting", "WindowWidth", "") + " x " +
                                               stored.GetString("Setting", "WindowHeight", ""))));
  }

  // Size, place and maximised state come back at the next start.
  void windowPlaceIsRestored() {
    QTemporaryDir dir;
    {
      CMainDlg w(test::ToPath(dir), {});
      // The window's size is stored when it closes, and the next window starts at that size, not
      // maximised.
      w.resize(1040, 580);
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QVERIFY(w.close());
    }
    QCOMPARE(ProfileFile(test::ToPath(dir) / "Config.dat").GetString("Setting", "WindowWidth", ""), "1040");
    {
      CMainDlg w(test::ToPath(dir), {});
      QCOMPARE(w.size(), QSize(1040, 580));
      QVERIFY(!w.isMaximized());
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      // Closing while maximised stores the maximised state, and the next window starts maximised.
      w.showMaximized();
      QVERIFY(w.close());
    }
    CMainDlg again(test::ToPath(dir), {});
    QVERIFY(again.windowState() & Qt::WindowMaximized);
    // The size to come back to from the maximised state is the one before it.
    QCOMPARE(ProfileFile(test::ToPath(dir) / "Config.dat").GetString("Setting", "WindowWidth", ""), "1040");
  }

  // Cells that show only part of their text give the whole of it as a tooltip.
  void cutCellsHaveTheirTextAsTooltip() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    // A file name of 120 x's, wider than the file-name column can show.
    const std::string longName(120, 'x');
    test::AddBatch(w.state(), {test::Photo(longName + ".jpg")});
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    CResultList* list = w.resultList();
    const QPoint name = list->visualRect(list->model()->index(0, 2)).center();
    const QPoint number = list->visualRect(list->model()->index(0, 0)).center();
    // CutCellText returns the whole text of a cell only when its text is cut. The number in column
    // 0 fits, so its result is empty.
    QCOMPARE(list->CutCellText(name), QString::fromStdString(longName + ".jpg"));
    QCOMPARE(list->CutCellText(number), QString());
    // The tooltip is requested the way the platform does on hover, with a ToolTip help event sent
    // to the viewport.
    QHelpEvent help(QEvent::ToolTip, name, list->viewport()->mapToGlobal(name));
    QApplication::sendEvent(list->viewport(), &help);
    QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QString::fromStdString(longName + ".jpg"), 5000);
    QToolTip::hideText();
  }

 private:
  // Writes a PNG of one solid colour. With otherName, it writes a sibling file in the same folder,
  // which the caller can rename over the target. The result is QImage::save's.
  static bool SavePicture(const std::filesystem::path& file, int w, int h, Qt::GlobalColor color,
                          const char* otherName = nullptr) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(color);
    const std::filesystem::path target = otherName ? file.parent_path() / otherName : file;
    return picture.save(QString::fromStdString(target.string()), "PNG");
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
