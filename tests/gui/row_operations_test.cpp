// The main window's row operations: buttons, apply menu, merge options, customer
// choice and the row context menu.
#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/fs/path_text.h"
#include "core/text/gb18030.h"
#include "gui/app/path_io.h"
#include "gui/app/stat_app.h"
#include "gui/controls/link_label.h"
#include "gui/mainwnd/main_dlg.h"
#include "gui/mainwnd/result_list.h"
#include "gui/state/result_table_model.h"
#include "gui/state/main_state.h"
#include "core/fs/path_text.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

using namespace tabulon;
using tabulon::test::Find;

class RowOperationsTest : public QObject {
  Q_OBJECT

 private:
  // The three totals labels, joined by blanks.
  static QString Totals(QWidget& w) {
    QStringList texts;
    for (const char* name : {"totalQuantityLabel", "totalAreaLabel", "totalAmountLabel"})
      texts << Find<CLinkLabel>(w, name)->text();
    return texts.join(QLatin1Char(' '));
  }
  // The photos, in /photos, as one batch.
  static void AddPhotos(CMainDlg& w, std::initializer_list<const char*> names) {
    std::vector<ScannedPicture> photos;
    for (const char* name : names) photos.push_back(test::Photo(name));
    test::AddBatch(w.state(), std::move(photos));
  }
  static std::string Cell(CMainDlg& w, int row, int column) {
    return w.state().model().table().cell(static_cast<std::size_t>(row), column);
  }

 private Q_SLOTS:
  void initTestCase() { CStatApp::PrepareProcess(); }

  // A typed quantity above what a row holds is refused with the usual box; the
  // cell, the row and the totals stay as they were.
  void quantityAboveTheLimitIsRefusedWhenTyped() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    w.show();
    AddPhotos(w, {"1.jpg"});
    ResultTableModel& model = w.state().model();
    QVERIFY(model.setData(model.index(0, kColQuantity), QStringLiteral("2147483647")));
    QCOMPARE(Cell(w, 0, kColQuantity), std::string("2147483647"));
    QVERIFY(model.setData(model.index(0, kColQuantity), QStringLiteral("3")));
    const QString totals = Totals(w);
    QString shown;
    test::WhenModalShows<QMessageBox>([&shown](QMessageBox* box) {
      shown = box->windowTitle() + u'|' + box->text();
      box->accept();
    });
    model.setData(model.index(0, kColQuantity), QStringLiteral("42000000000"));
    QTRY_COMPARE_WITH_TIMEOUT(shown, QStringLiteral("提示|数量不能大于2147483647。"), 5000);
    QCOMPARE(Cell(w, 0, kColQuantity), std::string("3"));
    QCOMPARE(Totals(w), totals);
  }

  void deleteClearAndEmptyRows() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    w.resize(1000, 500);
    w.show();
    AddPhotos(w, {"1.jpg", "2.jpg", "3.jpg"});
    QCOMPARE(Totals(w), QStringLiteral("3 0.2904 14.52"));

    // Without a selection nothing is deleted.
    Find<QToolButton>(w, "deleteButton")->click();
    QCOMPARE(w.state().model().rowCount(), 3);
    w.resultList()->selectRow(1);
    Find<QToolButton>(w, "deleteButton")->click();
    QCOMPARE(w.state().model().rowCount(), 2);
    QCOMPARE(Cell(w, 1, kColFileName), std::string("3.jpg"));
    QCOMPARE(Cell(w, 1, kColNumber), std::string("2"));
    QCOMPARE(Totals(w), QStringLiteral("2 0.1936 9.68"));

    Find<QToolButton>(w, "clearButton")->click();
    QCOMPARE(w.state().model().rowCount(), 0);
    QCOMPARE(Totals(w), QStringLiteral("0 0.0000 0.00"));

    // Empty rows take the unit price box's text, leave the totals alone, and the
    // list scrolls to show them.
    Find<QLineEdit>(w, "unitPriceEdit")->setText(QStringLiteral("30"));
    for (int i = 0; i < 50; ++i) Find<QToolButton>(w, "addRowButton")->click();
    QCOMPARE(w.state().model().rowCount(), 50);
    QCOMPARE(Cell(w, 49, kColNumber), std::string("50"));
    QCOMPARE(Cell(w, 49, kColQuantity), std::string("1"));
    QCOMPARE(Cell(w, 49, kColUnitPrice), std::string("30"));
    QCOMPARE(Cell(w, 49, kColWidth), std::string());
    QCOMPARE(Totals(w), QStringLiteral("0 0.0000 0.00"));
    QVERIFY(w.resultList()->verticalScrollBar()->value() > 0);
    const QRect last = w.resultList()->visualRect(w.state().model().index(49, 0));
    QVERIFY(w.resultList()->viewport()->rect().contains(last));
  }

  void applyUnitPrice() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    AddPhotos(w, {"1.jpg", "2.jpg"});
    Find<QLineEdit>(w, "unitPriceEdit")->setText(QStringLiteral("100"));
    // Nothing selected: the selected-row command does nothing.
    Find<QAction>(w, "actionApplyRow")->trigger();
    QCOMPARE(Cell(w, 0, kColUnitPrice), std::string("50.00"));
    w.resultList()->selectRow(1);
    Find<QAction>(w, "actionApplyRow")->trigger();
    QCOMPARE(Cell(w, 0, kColAmount), std::string("4.84"));
    QCOMPARE(Cell(w, 1, kColAmount), std::string("9.68"));
    QCOMPARE(Totals(w), QStringLiteral("2 0.1936 14.52"));
    Find<QLineEdit>(w, "unitPriceEdit")->setText(QStringLiteral("abc"));
    Find<QAction>(w, "actionApplyAll")->trigger();
    QCOMPARE(Cell(w, 0, kColUnitPrice), std::string("abc"));
    QCOMPARE(Totals(w), QStringLiteral("2 0.1936 0.00"));
  }

  void mergeOptionsAreExclusiveAndPersist() {
    QTemporaryDir dir;
    {
      CMainDlg w(test::ToPath(dir), {});
      auto* size = Find<QAction>(w, "actionMergeSameSize");
      auto* folder = Find<QAction>(w, "actionMergeSameFolder");
      QVERIFY(size->isEnabled() && size->isCheckable() && !size->isChecked());
      size->trigger();
      QVERIFY(size->isChecked());
      folder->trigger();
      QVERIFY(folder->isChecked());
      QVERIFY(!size->isChecked());
      QVERIFY(!w.state().settings().mergeSameSize);
    }
    const std::string saved = test::ReadBytes(test::ToPath(dir) / "Config.dat");
    QVERIFY(saved.find("imenucheck1=0\r\n") != std::string::npos);
    QVERIFY(saved.find("imenucheck2=1\r\n") != std::string::npos);

    // After a restart the folder option is on, shown, and used by the next batch.
    CMainDlg w(test::ToPath(dir), {});
    QVERIFY(Find<QAction>(w, "actionMergeSameFolder")->isChecked());
    QVERIFY(!Find<QAction>(w, "actionMergeSameSize")->isChecked());
    test::AddBatch(w.state(), {test::Photo("1.jpg", 25.4, "/a"), test::Photo("2.jpg", 25.4, "/b"),
                               test::Photo("3.jpg", 25.4, "/a")});
    QCOMPARE(w.state().model().rowCount(), 2);
    QCOMPARE(Cell(w, 0, kColQuantity), std::string("2"));

    // Switching the option off leaves both off: the next batch only totals.
    Find<QAction>(w, "actionMergeSameFolder")->trigger();
    test::AddBatch(w.state(), {test::Photo("4.jpg", 25.4, "/a")});
    QCOMPARE(w.state().model().rowCount(), 3);
    QCOMPARE(Totals(w), QStringLiteral("4 0.3872 19.36"));
    QCOMPARE(ProfileFile(w.state().configPath()).GetInt(keys::kSection, "imenucheck2", 9), 0);
  }

  // A switch the user just chose that cannot be stored: a box names Config.dat
  // and the reason, the status line says it, and the switch holds for this run.
  void mergeSwitchThatCannotBeStoredSaysSo() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir) / "missing", {});
    w.findChild<QAction*>(QStringLiteral("actionMergeSameSize"))->trigger();
    auto* box = w.findChild<QMessageBox*>(QStringLiteral("writeFailureBox"));
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY2(box->text().contains(DisplayPath(w.state().configPath())), qPrintable(box->text()));
    QVERIFY(w.state().settings().mergeSameSize);
    QVERIFY(w.findChild<QAction*>(QStringLiteral("actionMergeSameSize"))->isChecked());
    QVERIFY(Find<QLabel>(w, "statusLabel")->text().startsWith(QStringLiteral("状态：无法保存设置")));
    box->close();
  }

  void customerChoiceAppliesItsPrice() {
    QTemporaryDir dir;
    const auto customers = test::ToPath(dir) / "CustomInfo.dat";
    test::WriteBytes(customers, Utf8ToGb18030("张三\r\n30\r\n李四\r\n45\r\n"));
    CMainDlg w(test::ToPath(dir), {});
    QTRY_VERIFY(!w.CustomerListPending());
    AddPhotos(w, {"1.jpg"});
    // The file is read again at the choice: the price stored now counts.
    test::WriteBytes(customers, Utf8ToGb18030("张三\r\n30\r\n李四\r\n100\r\n李四\r\n7\r\n"));
    auto* selector = Find<QComboBox>(w, "customerSelector");
    QCOMPARE(selector->itemText(1), QStringLiteral("李四"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(test::ChooseFromList(selector, 1));
    QCOMPARE(Find<QLineEdit>(w, "unitPriceEdit")->text(), QStringLiteral("100"));
    QCOMPARE(Cell(w, 0, kColUnitPrice), std::string("100"));
    QCOMPARE(Totals(w), QStringLiteral("1 0.0968 9.68"));

    // A name no longer in the file changes nothing; the add item can be chosen.
    test::WriteBytes(customers, Utf8ToGb18030("王五\r\n1\r\n"));
    QVERIFY(test::ChooseFromList(selector, 0));
    QCOMPARE(Find<QLineEdit>(w, "unitPriceEdit")->text(), QStringLiteral("100"));
    QCOMPARE(selector->itemText(2), QStringLiteral("添加新客户..."));
    QVERIFY(selector->model()->flags(selector->model()->index(2, 0)) & Qt::ItemIsEnabled);
  }

  // A list of 100,000 customers: the selector holds every name in file order
  // with the add item last, and a name picked anywhere in it prices the rows.
  void customerChoiceFromLargeList_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("totals");
    QTest::newRow("first") << 0 << QStringLiteral("100") << QStringLiteral("1 0.0968 9.68");
    QTest::newRow("middle") << 50000 << QStringLiteral("600") << QStringLiteral("1 0.0968 58.08");
    QTest::newRow("last") << 99999 << QStringLiteral("199") << QStringLiteral("1 0.0968 19.26");
  }
  void customerChoiceFromLargeList() {
    QFETCH(int, index);
    QFETCH(QString, price);
    QFETCH(QString, totals);
    constexpr int kCustomers = 100000;
    auto name = [](int i) { return QStringLiteral("客户%1").arg(i, 6, 10, QLatin1Char('0')); };
    QString text;
    for (int i = 0; i < kCustomers; ++i) text += name(i) + QStringLiteral("\r\n%1\r\n").arg(i % 900 + 100);
    QTemporaryDir dir;
    test::WriteBytes(test::ToPath(dir) / "CustomInfo.dat", Utf8ToGb18030(text.toStdString()));
    CMainDlg w(test::ToPath(dir), {});
    AddPhotos(w, {"1.jpg"});
    auto* selector = Find<QComboBox>(w, "customerSelector");
    QTRY_VERIFY_WITH_TIMEOUT(!w.CustomerListPending(), 60000);
    QCOMPARE(selector->count(), kCustomers + 1);
    for (int i : {0, 1, kCustomers / 2, kCustomers - 1}) QCOMPARE(selector->itemText(i), name(i));
    QCOMPARE(selector->itemText(kCustomers), QStringLiteral("添加新客户..."));
    QCOMPARE(selector->currentIndex(), -1);
    QCOMPARE(selector->currentText(), QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(test::ChooseFromList(selector, index));
    QCOMPARE(selector->currentText(), name(index));
    QCOMPARE(Find<QLineEdit>(w, "unitPriceEdit")->text(), price);
    QCOMPARE(Cell(w, 0, kColUnitPrice), price.toStdString());
    QCOMPARE(Totals(w), totals);
  }

  // Typing a name that starts a customer's and leaving the box, or pressing
  // Enter, applies nothing; only an item chosen from the list does.
  void typedCustomerTextAppliesNothing() {
    QTemporaryDir dir;
    test::WriteBytes(test::ToPath(dir) / "CustomInfo.dat", Utf8ToGb18030("张三\r\n30\r\n"));
    CMainDlg w(test::ToPath(dir), {});
    QTRY_VERIFY(!w.CustomerListPending());
    AddPhotos(w, {"1.jpg"});
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* selector = Find<QComboBox>(w, "customerSelector");
    selector->setFocus();
    // Typed as an input method delivers it.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("张"));
    QApplication::sendEvent(selector->lineEdit(), &typed);
    QCOMPARE(selector->currentText(), QStringLiteral("张三"));  // completed inline
    Find<QLineEdit>(w, "unitPriceEdit")->setFocus();  // the box loses the focus
    selector->setFocus();
    QTest::keyClick(selector, Qt::Key_Return);
    QCOMPARE(Find<QLineEdit>(w, "unitPriceEdit")->text(), QStringLiteral("50.00"));
    QCOMPARE(Cell(w, 0, kColUnitPrice), std::string("50.00"));
    QCOMPARE(Totals(w), QStringLiteral("1 0.0968 4.84"));
  }

  // Deleting leaves nothing selected: a double click on 删除 deletes one row.
  void deleteLeavesNothingSelected() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    w.resize(1000, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    AddPhotos(w, {"1.jpg", "2.jpg", "3.jpg"});
    CResultList* list = w.resultList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 2)).center());
    QCOMPARE(list->SelectedRow(), 0);
    auto* del = Find<QToolButton>(w, "deleteButton");
    QTest::mouseDClick(del, Qt::LeftButton);
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(w.state().table().rowCount(), std::size_t(2));
    QCOMPARE(list->SelectedRow(), -1);
    QCOMPARE(Cell(w, 0, kColFileName), std::string("2.jpg"));
  }

  // Full-width numbers from a Chinese input method count: in the unit price box
  // and in the number columns, not in the others.
  void fullWidthNumbersCount() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    AddPhotos(w, {"1.jpg"});
    auto* price = Find<QLineEdit>(w, "unitPriceEdit");
    price->setText(QStringLiteral("６０"));
    w.findChild<QAction*>(QStringLiteral("actionApplyAll"))->trigger();
    QCOMPARE(Cell(w, 0, kColUnitPrice), std::string("60"));
    QCOMPARE(Totals(w), QStringLiteral("1 0.0968 5.81"));
    Q_EMIT price->editingFinished();
    QCOMPARE(price->text(), QStringLiteral("60"));
    QAbstractItemModel* m = w.resultList()->model();
    QVERIFY(m->setData(m->index(0, kColQuantity), QStringLiteral("２")));
    QCOMPARE(Cell(w, 0, kColQuantity), std::string("2"));
    QVERIFY(m->setData(m->index(0, kColWidth), QStringLiteral("１０．５")));
    QCOMPARE(Cell(w, 0, kColWidth), std::string("10.5"));
    QCOMPARE(Cell(w, 0, kColArea), std::string("0.0800"));
    QVERIFY(m->setData(m->index(0, kColFileName), QStringLiteral("照片１.jpg")));
    QCOMPARE(Cell(w, 0, kColFileName), std::string("照片１.jpg"));
  }

  // While a scan runs, export and the log's 清空 are off, and the totals follow
  // the rows handed over.
  void scanKeepsExportOffAndTotalsCurrent() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    const BatchId scan = w.state().StartBatch(BatchKind::Scan);
    w.state().SetBusy(true);
    QVERIFY(!Find<QToolButton>(w, "exportButton")->isEnabled());
    w.state().AddPictures(scan, {test::Photo("1.jpg"), test::Photo("2.jpg")});
    QCOMPARE(Totals(w), QStringLiteral("2 0.1936 9.68"));
    w.state().AddPictures(scan, {test::Photo("3.jpg")});
    QCOMPARE(Totals(w), QStringLiteral("3 0.2904 14.52"));
    w.state().SetBusy(false);
    QVERIFY(Find<QToolButton>(w, "exportButton")->isEnabled());
  }

  void contextMenuOpensTheRowsPicture() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    auto desktop = std::make_shared<test::RecordingDesktop>();
    w.SetDesktop(desktop);
    w.resize(1000, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    test::AddBatch(w.state(), {test::Photo("a #1%?.jpg", 25.4, "/tmp/照片 #2")});
    Find<QToolButton>(w, "addRowButton")->click();
    CResultList* list = w.resultList();

    auto rightClick = [&](QPoint pos) {
      QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list->viewport()->mapToGlobal(pos));
      QApplication::sendEvent(list->viewport(), &event);
    };
    // Below the last row: no menu.
    rightClick(QPoint(10, list->viewport()->height() - 2));
    QVERIFY(!list->rowMenu()->isVisible());

    rightClick(list->visualRect(w.state().model().index(0, 2)).center());
    QTRY_VERIFY_WITH_TIMEOUT(list->rowMenu()->isVisible(), 2000);
    QCOMPARE(list->SelectedRow(), 0);
    list->rowMenu()->hide();
    list->openFileAction()->trigger();
    list->openFolderAction()->trigger();
    const std::filesystem::path expected = PathFromText("/tmp/照片 #2") / PathFromText("a #1%?.jpg");
    QCOMPARE(desktop->opened.size(), std::size_t(1));
    QCOMPARE(desktop->opened[0].toLocalFile(), QStringLiteral("/tmp/照片 #2/a #1%?.jpg"));
    QCOMPARE(desktop->shown, std::vector<std::filesystem::path>{expected});

    // A typed row has neither folder nor name: nothing is opened.
    rightClick(list->visualRect(w.state().model().index(1, 2)).center());
    QCOMPARE(list->SelectedRow(), 1);
    list->rowMenu()->hide();
    list->openFileAction()->trigger();
    list->openFolderAction()->trigger();
    QCOMPARE(desktop->opened.size(), std::size_t(1));
    QCOMPARE(desktop->shown.size(), std::size_t(1));
  }
};

QTEST_MAIN(RowOperationsTest)
#include "row_operations_test.moc"
