#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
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
#include "gui/mainwnd/result_table_model.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

using namespace tabulon;
using tabulon::test::Find;

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // A widget's rectangle in the window's coordinates.
  static QRect InWindow(QWidget* child, QWidget* window) {
    return QRect(child->mapTo(window, QPoint(0, 0)), child->size());
  }

 private Q_SLOTS:
  void initTestCase() { CStatApp::PrepareProcess(); }

  void defaultsWithoutConfigFile() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvane图片尺寸统计工具 1.2"));
    auto* list = Find<CResultList>(w, "resultList");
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
    const StoredColumnWidths expected{150, 200, 90, 90, 90, 90, 90, 90, 90, 90, 90, 0};
    QCOMPARE(s.columnWidths, expected);
    QCOMPARE(file.GetInt("Setting", "blListThunmPic", -1), 1);
    CMainDlg again(test::ToPath(dir), {});
    QCOMPARE(Find<CResultList>(again, "resultList")->ColumnWidth(1), 150);
  }

  void customerSelectorListsNamesInFileOrder() {
    QTemporaryDir dir;
    test::WriteBytes(test::ToPath(dir) / "CustomInfo.dat",
                     Utf8ToGb18030("王记影楼\r\n30.00\r\nA Studio\r\n45\r\n"));
    CMainDlg w(test::ToPath(dir), {});
    auto* customers = Find<QComboBox>(w, "customerSelector");
    QCOMPARE(customers->count(), 3);
    QCOMPARE(customers->itemText(0), QStringLiteral("王记影楼"));
    QCOMPARE(customers->itemText(1), QStringLiteral("A Studio"));
    QCOMPARE(customers->itemText(2), QStringLiteral("添加新客户..."));
    QCOMPARE(customers->currentIndex(), -1);
  }

  void startFolderIsKept() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), "/srv/photos/客户 A");
    QCOMPARE(w.startFolder(), std::filesystem::path("/srv/photos/客户 A"));
  }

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
    QTRY_COMPARE(InWindow(status, &w).top(), status0.top() + 101);
    QCOMPARE(InWindow(tabs, &w).height(), tab0.height() + 50);
    QCOMPARE(InWindow(list, &w).height(), list0.height() + 51);
    w.resize(1100, 640 - 41);
    QTRY_COMPARE(InWindow(tabs, &w).height(), tab0.height() - 20);
  }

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
    auto desktop = std::make_shared<test::RecordingDesktop>();
    w.SetDesktop(desktop);
    w.OpenHomePage();
    QCOMPARE(desktop->opened.size(), std::size_t(1));
    // The build's copy of the README, found the way an installed copy finds its own.
    QVERIFY(desktop->opened[0].isLocalFile());
    QVERIFY(QFileInfo(desktop->opened[0].toLocalFile()).isFile());
    QCOMPARE(QFileInfo(desktop->opened[0].toLocalFile()).fileName(), QStringLiteral("README.md"));
  }

  void laterWorkIsDisabled() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    QVERIFY(Find<QAction>(w, "actionAbout")->isEnabled());
    QVERIFY(Find<QAction>(w, "actionHomePage")->isEnabled());
  }

  void previewFitsThePictureAndKeepsItDecoded() {
    QCOMPARE(PreviewPane::FitRect(QSize(200, 100), QSize(100, 300)), QRect(0, 125, 100, 50));
    QCOMPARE(PreviewPane::FitRect(QSize(100, 400), QSize(100, 300)), QRect(12, 0, 75, 300));
    QCOMPARE(PreviewPane::FitRect(QSize(), QSize(100, 300)), QRect());

    test::TempDir dir;
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const std::filesystem::path file = dir / "照片 #1.png";
    QVERIFY(picture.save(QString::fromStdString(file.string()), "PNG"));
    PreviewPane pane;
    pane.resize(150, 300);
    pane.SetPath(file);
    QVERIFY(pane.hasPicture());
    pane.SetPath(dir / "missing.png");
    QVERIFY(!pane.hasPicture());
    test::WriteBytes(dir / "broken.png", "not a picture");
    pane.SetPath(dir / "broken.png");
    QVERIFY(!pane.hasPicture());
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
