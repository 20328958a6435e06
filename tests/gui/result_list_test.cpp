// The result table model under QAbstractItemModelTester, and the in-place editor
// of the result list inside the main window.
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "gui/app/stat_app.h"
#include "gui/controls/link_label.h"
#include "gui/mainwnd/cell_editor.h"
#include "gui/mainwnd/main_dlg.h"
#include "gui/mainwnd/result_list.h"
#include "gui/state/result_table_model.h"
#include "gui/pages/scan_page_dlg.h"
#include "gui/pages/scan_runner.h"
#include "gui/state/main_state.h"
#include "support/gui_fixture.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

using namespace tabulon;

namespace {

// Queues count photos named "0.jpg", "1.jpg" and so on, each widthCm wide (25.4 by default) at
// unit price "50.00". The model holds them back until FinishBatch runs or the event loop runs, so
// rowCount() stays unchanged right after this call.
void AddPhotos(ResultTableModel& m, int count, double widthCm = 25.4) {
  for (int i = 0; i < count; ++i)
    m.AddPicture(test::Photo(std::to_string(i) + ".jpg", widthCm), "50.00");
}

// Reads through data() with the display role, so checks see the text a view shows, which can
// differ from the stored cell string (see the decoded byte names below).
QString Cell(const ResultTableModel& m, int row, int column) {
  return m.data(m.index(row, column), Qt::DisplayRole).toString();
}

}  // namespace

// Each slot builds its own model or window, so no state carries over between test functions or
// data rows.
class ResultListTest : public QObject {
  Q_OBJECT

 private:
  // A shown, active main window with `rows` photos of 25.40 x 38.10 cm at 50.00.
  struct Window {
    // Declared first because members are built in declaration order: the window's constructor
    // needs the folder's path, and list, model and editor are read from w, so none of them may
    // move above it.
    QTemporaryDir dir;
    CMainDlg w{test::ToPath(dir), {}};
    // These three pointers are owned by the window and are only valid while w lives.
    CResultList* list = w.resultList();
    ResultTableModel* model = &w.state().model();
    CellEditor* editor = list->cellEditor();

    // Adds all rows photos as one batch through the state, so the list starts with rows rows
    // numbered from 1.
    explicit Window(int rows) {
      std::vector<ScannedPicture> pictures;
      for (int i = 0; i < rows; ++i) pictures.push_back(test::Photo(std::to_string(i) + ".jpg"));
      test::AddBatch(w.state(), std::move(pictures));
      // Wide enough to show every column, so that each cell can be clicked.
      w.resize(1500, 700);
      // Activation is asynchronous; tests call qWaitForWindowActive before sending clicks or keys.
      w.show();
      w.activateWindow();
    }
    // Returns the label's shown text, found by object name, so the checks compare what the user
    // sees, e.g. "62", not the table's stored total.
    QString Total(const char* name) { return w.findChild<CLinkLabel*>(QString::fromLatin1(name))->text(); }
    // Viewport coordinates of the cell's centre, taken from visualRect; this is only meaningful
    // for a cell that is on screen.
    QPoint CellCenter(int row, int column) { return list->visualRect(model->index(row, column)).center(); }
    // A left double-click at the cell centre, which is the user path that opens the editor.
    void DoubleClick(int row, int column) {
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, CellCenter(row, column));
    }
  };

 private Q_SLOTS:
  void initTestCase() { CStatApp::PrepareProcess(); }

  void modelSignalsFollowEveryOperation() {
    ResultTableModel model;
    // The tester checks the model's consistency after every signal and fails the test through
    // QtTest on any breach.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy totals(&model, &ResultTableModel::totalsChanged);

    // A batch of rows reaches the views as one insertion.
    AddPhotos(model, 5);
    // The five queued rows are not counted until the batch is finished.
    QCOMPARE(model.rowCount(), 0);
    model.FinishBatch(MergeMode::None);
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(inserted.count(), 1);
    // rowsInserted carries (parent, first, last): one signal for rows 0 to 4.
    QCOMPARE(inserted[0][1].toInt(), 0);
    QCOMPARE(inserted[0][2].toInt(), 4);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(totals.count(), 1);

    // Merging resets; a later batch merges into the earlier rows.
    AddPhotos(model, 3);
    AddPhotos(model, 1, 10);
    model.FinishBatch(MergeMode::SameSize);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(Cell(model, 0, kColQuantity), QStringLiteral("8"));
    QCOMPARE(Cell(model, 1, kColNumber), QStringLiteral("2"));

    changed.clear();
    // Only row 1 changes, so dataChanged spans row 1 to row 1; the quantity total becomes 8 + 3 =
    // 11.
    model.CommitCellEdit(1, kColQuantity, QStringLiteral("3"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), 1);
    QCOMPARE(changed[0][1].toModelIndex().row(), 1);
    QCOMPARE(model.table().totalQuantityText(), std::string("11"));

    // Rows appended and not yet announced are announced before anything else runs.
    AddPhotos(model, 2);
    inserted.clear();
    model.DeleteRow(0);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(Cell(model, 2, kColNumber), QStringLiteral("3"));

    // The new empty row goes to the end (index 3) and takes the given unit price.
    QCOMPARE(model.AddEmptyRow(QStringLiteral("30")), 3);
    QCOMPARE(Cell(model, 3, kColUnitPrice), QStringLiteral("30"));
    // Row 0 is now the 10 cm photo: 10 / 2.54 = 3.937, shown as 3.94.
    model.SetUnit(DisplayUnit::Inch);
    model.RefreshAllRows();
    QCOMPARE(Cell(model, 0, kColWidth), QStringLiteral("3.94"));
    QCOMPARE(model.headerData(kColWidth, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("宽(inch)"));
    // Row 1 is a 25.4 x 38.10 cm photo, area 0.0968 m²; at price 10 that gives 0.968, shown as
    // 0.97.
    model.ApplyPriceToAllRows(QStringLiteral("10"));
    QCOMPARE(Cell(model, 1, kColAmount), QStringLiteral("0.97"));
    model.ClearTable();
    QCOMPARE(model.rowCount(), 0);
    // An empty table's area total is still written with four decimals.
    QCOMPARE(model.table().totalAreaText(), std::string("0.0000"));
  }

  void appendedRowsAppearWhenTheEventLoopRuns() {
    ResultTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // With no FinishBatch, the queued rows are announced later from the event loop, within 2
    // seconds here.
    AddPhotos(model, 3);
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 3, 2000);
  }

  void warningColourIsTheBackground() {
    ResultTableModel model;
    // With the alert on, the first picture (last argument 72) gets a background colour in column 5
    // and the second (last argument 300) gets none.
    model.SetAlert(true, 254);
    model.AddPicture(test::Picture("p", "low.jpg", "/p", 10, 10, 100, 100, 72), "1");
    model.AddPicture(test::Picture("p", "ok.jpg", "/p", 10, 10, 100, 100, 300), "1");
    model.FinishBatch(MergeMode::None);
    QCOMPARE(model.data(model.index(0, 5), Qt::BackgroundRole).value<QColor>(), QColor(255, 180, 255));
    QVERIFY(!model.data(model.index(1, 5), Qt::BackgroundRole).isValid());
  }

  void pathBytesAreShownDecodedAndKept() {
    TABULON_SKIP_ON_WINDOWS("names are UTF-16 on Windows: no name is a byte sequence outside UTF-8");
    ResultTableModel model;
    const std::string gbkName = "\xd5\xd5\xc6\xac.jpg";  // 照片.jpg in GBK
    model.AddPicture(test::Picture("\xd5\xd5\xc6\xac", gbkName, "/p/\xd5\xd5", 10, 10, 100, 100, 300), "1");
    model.FinishBatch(MergeMode::None);
    QCOMPARE(Cell(model, 0, kColFileName), QStringLiteral("照片.jpg"));
    QCOMPARE(Cell(model, 0, kColFolderName), QStringLiteral("照片"));
    // Committing the text as shown keeps the bytes, so the file can still be opened.
    model.CommitCellEdit(0, kColFileName, QStringLiteral("照片.jpg"));
    QCOMPARE(model.table().cell(0, kColFileName), gbkName);
    QCOMPARE(model.PicturePath(0), std::filesystem::path("/p/\xd5\xd5") / gbkName);
    model.CommitCellEdit(0, kColFileName, QStringLiteral("新.jpg"));
    QCOMPARE(model.table().cell(0, kColFileName), std::string("新.jpg"));
  }

  void editorOpensOnlyOverEditableCells_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("opens");
    // One flag per column, 0 to 12: columns 0, 7 to 10 and 12 must not open the editor.
    const bool editable[] = {false, true, true, true, true, true, true, false, false, false, false, true, false};
    for (int c = 0; c < 13; ++c) QTest::addRow("column %d", c) << c << editable[c];
  }

  void editorOpensOnlyOverEditableCells() {
    QFETCH(int, column);
    QFETCH(bool, opens);
    Window win(3);
    // Narrowing the two name columns leaves room in the 1500-pixel window so every later column's
    // cell can be double-clicked.
    win.list->SetColumnWidth(kColFolderName, 60);
    win.list->SetColumnWidth(kColFileName, 60);
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    win.DoubleClick(1, column);
    QCOMPARE(win.editor->isVisible(), opens);
    QCOMPARE(win.list->isEditing(), opens);
    if (!opens) return;
    // Over the cell: its left and top, its height, the column's full width.
    const QRect cell = win.list->visualRect(win.model->index(1, column));
    QCOMPARE(win.editor->geometry().topLeft(), cell.topLeft());
    QCOMPARE(win.editor->height(), cell.height());
    QCOMPARE(win.editor->width(), win.list->ColumnWidth(column));
    QCOMPARE(win.editor->text(), Cell(*win.model, 1, column));
    QCOMPARE(win.editor->selectedText(), win.editor->text());
    QVERIFY(win.editor->hasFocus());
  }

  void editCommitsOnEveryTrigger_data() {
    QTest::addColumn<QString>("trigger");
    // For "menu": the drop-down button, and the item chosen in its menu (none:
    // the menu is dismissed with Escape).
    QTest::addColumn<QString>("menuButton");
    QTest::addColumn<QString>("menuItem");
    // Seven plain triggers come first, then six menu cases; a null item name gives an empty
    // string, which the test reads as the menu being dismissed.
    for (const char* t : {"enter", "click", "scroll", "wheel", "focus", "double-click", "tab strip"})
      QTest::newRow(t) << QString::fromLatin1(t) << QString() << QString();
    const struct {
      const char* button;
      const char* item;
    } menus[] = {
        {"mergeButton", "actionMergeSameSize"}, {"mergeButton", nullptr},
        {"applyButton", "actionApplyAll"},      {"applyButton", nullptr},
        {"exportButton", nullptr},              {"helpButton", nullptr},
    };
    for (const auto& m : menus) {
      QTest::addRow("%s %s", m.button, m.item ? m.item : "dismissed")
          << QStringLiteral("menu") << QString::fromLatin1(m.button) << QString::fromLatin1(m.item);
    }
  }

  void editCommitsOnEveryTrigger() {
    QFETCH(QString, trigger);
    QFETCH(QString, menuButton);
    QFETCH(QString, menuItem);
    // Sixty rows make the list scroll, so that setting the scroll bar to 5 has range to move.
    Window win(60);
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    win.DoubleClick(0, kColQuantity);
    QVERIFY(win.editor->isVisible());
    // The editor opens with its text selected, so typing "3" replaces the quantity.
    QTest::keyClicks(win.editor, QStringLiteral("3"));
    if (trigger == QLatin1String("enter")) {
      QTest::keyClick(win.editor, Qt::Key_Return);
    } else if (trigger == QLatin1String("click")) {
      QTest::mouseClick(win.list->viewport(), Qt::LeftButton, {}, win.CellCenter(2, kColNumber));
    } else if (trigger == QLatin1String("scroll")) {
      win.list->verticalScrollBar()->setValue(5);
    } else if (trigger == QLatin1String("wheel")) {
      QWidget* target = win.w.findChild<QLineEdit*>(QStringLiteral("unitPriceEdit"));
      // The wheel event goes straight to the price field while the cell edit is open.
      QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(target, &wheel);
    } else if (trigger == QLatin1String("focus")) {
      win.w.findChild<QLineEdit*>(QStringLiteral("unitPriceEdit"))->setFocus();
    } else if (trigger == QLatin1String("tab strip")) {
      QTabBar* tabs = win.w.tabs()->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
      QCOMPARE(win.w.tabs()->currentIndex(), 2);
    } else if (trigger == QLatin1String("menu")) {
      auto* button = win.w.findChild<QToolButton*>(menuButton);
      QVERIFY(button);
      QAction* item = nullptr;
      if (!menuItem.isEmpty()) {
        item = win.w.findChild<QAction*>(menuItem);
        QVERIFY(item);
      }
      // The click commits before the menu shows, not only once the menu takes
      // the focus (which it does not do on every desktop).
      bool editingWhenMenuShows = true;
      connect(button->menu(), &QMenu::aboutToShow, &win.w,
              [&] { editingWhenMenuShows = win.list->isEditing(); });
      QSignalSpy chosen(button->menu(), &QMenu::triggered);
      QVERIFY(test::UseMenuButton(button, item));
      QVERIFY(!editingWhenMenuShows);
      QCOMPARE(chosen.count(), item ? 1 : 0);
    } else {
      // Opening another cell commits the open one first.
      win.DoubleClick(1, kColUnitPrice);
    }
    // Every trigger must have committed: area 0.0968 x 3 = 0.2903 m², amount 0.29032 x 50 =
    // 14.516, shown as 14.52, and the quantity total 59 + 3 = 62.
    QCOMPARE(win.model->table().cell(0, kColQuantity), std::string("3"));
    QCOMPARE(win.model->table().cell(0, kColArea), std::string("0.2903"));
    QCOMPARE(win.model->table().cell(0, kColAmount), std::string("14.52"));
    QCOMPARE(win.Total("totalQuantityLabel"), QStringLiteral("62"));
    // A double-click on another cell commits the edit and then opens the editor on row 1's unit
    // price.
    if (trigger == QLatin1String("double-click")) {
      QVERIFY(win.editor->isVisible());
      QCOMPARE(win.editor->text(), QStringLiteral("50.00"));
    } else {
      QVERIFY(!win.editor->isVisible());
    }
    QVERIFY(win.w.isVisible());
  }

  void onlyALeftDoubleClickOpensTheEditor_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("left") << Qt::LeftButton << true;
    QTest::newRow("middle") << Qt::MiddleButton << false;
    QTest::newRow("right") << Qt::RightButton << false;
  }

  void onlyALeftDoubleClickOpensTheEditor() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, opens);
    Window win(2);
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    // Middle and right double-clicks must leave the list without an editor.
    QTest::mouseDClick(win.list->viewport(), button, {}, win.CellCenter(1, kColQuantity));
    QCOMPARE(win.list->isEditing(), opens);
    QCOMPARE(win.editor->isVisible(), opens);
  }

  // "开始扫描" commits the open edit before the scan adds a row, whether it is
  // clicked or its command comes posted (as for a start folder); while rows
  // come in, a double-click opens no editor.
  void scanStartsAfterTheEditIsCommitted_data() {
    QTest::addColumn<bool>("click");
    QTest::newRow("click") << true;
    QTest::newRow("posted command") << false;
  }

  void scanStartsAfterTheEditIsCommitted() {
    QFETCH(bool, click);
    constexpr int kPictures = 12;
    test::TempDir pictures;
    test::PngLayout png;
    png.phys = true;
    png.xPpm = png.yPpm = 11811;  // 300 dpi
    for (int i = 0; i < kPictures; ++i)
      test::WriteBytes(pictures / ("p" + std::to_string(i) + ".png"), test::MakePng(png));
    // One row whose quantity is edited to "2" and left uncommitted before the scan starts.
    Window win(1);
    CScanPageDlg* page = win.w.scanPage();
    page->SetFolder(pictures.path());
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    win.DoubleClick(0, kColQuantity);
    QTest::keyClicks(win.editor, QStringLiteral("2"));

    // The list when the scan's first rows arrive, and every quantity total shown
    // that leaves out the edit (each scanned row counts 1, the edited one 2).
    bool seen = false, editingThen = true, opensThen = true;
    std::string quantityThen;
    // Only the first picturesReady is recorded: editing state and the stored quantity then, and
    // whether a double-click during the scan opens an editor (it must not).
    connect(page->runner(), &ScanRunner::picturesReady, &win.w, [&] {
      if (seen) return;
      seen = true;
      editingThen = win.list->isEditing();
      quantityThen = win.model->table().cell(0, kColQuantity);
      win.DoubleClick(0, kColQuantity);
      opensThen = win.list->isEditing();
    });
    QStringList staleTotals;
    // A stale label would show the row count, leaving out the extra 1 of the edited row's quantity
    // of 2.
    connect(&win.w.state(), &MainState::totalsChanged, &win.w, [&] {
      const QString shown = win.Total("totalQuantityLabel");
      const QString counted = QString::number(win.model->table().rowCount() + 1);
      if (shown != counted) staleTotals << shown + QStringLiteral(" for ") + counted;
    });
    QSignalSpy done(page, &CScanPageDlg::scanFinished);
    // A click must commit synchronously: right after it, the scan is running and the stored
    // quantity is already "2".
    if (click) {
      QTest::mouseClick(win.w.findChild<QToolButton*>(QStringLiteral("scanStartButton")), Qt::LeftButton);
      QVERIFY(page->isScanning());
      QVERIFY(!win.list->isEditing());
      QCOMPARE(win.model->table().cell(0, kColQuantity), std::string("2"));
    } else {
      // Queued, so the scan starts from the event loop as it does for a start folder.
      QMetaObject::invokeMethod(page, &CScanPageDlg::StartScan, Qt::QueuedConnection);
    }
    // The first check covers a scan that finished before waiting began; otherwise wait up to 20
    // seconds.
    QVERIFY(done.count() > 0 || done.wait(20000));
    QVERIFY(seen);
    QVERIFY(!editingThen);
    QCOMPARE(quantityThen, std::string("2"));
    QCOMPARE(staleTotals, QStringList());
    QVERIFY(!opensThen);
    QVERIFY(!win.editor->isVisible());
    QCOMPARE(win.model->table().cell(0, kColQuantity), std::string("2"));
    // Twelve scanned rows of quantity 1, plus the edited row's 2, give 14.
    QCOMPARE(win.Total("totalQuantityLabel"), QString::number(2 + kPictures));
  }

  // Destroying a shown window while a cell edit is open drops the edit; the
  // editor's focus-out must reach nothing of the half-destroyed window (the
  // sanitizer build stops on that).
  void windowDestroyedWithAnOpenEdit() {
    QTemporaryDir dir;
    // On the heap, so the window can be deleted while shown and its editor still open.
    auto* w = new CMainDlg(test::ToPath(dir), {});
    test::AddBatch(w->state(), {test::Photo("a.jpg")});
    w->resize(1500, 700);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    CResultList* list = w->resultList();
    list->BeginCellEdit(0, kColAmount);
    QVERIFY(list->isEditing());
    QTest::keyClicks(list->cellEditor(), QStringLiteral("9"));
    QPointer<CellEditor> editor = list->cellEditor();
    QSignalSpy destroyed(w, &QObject::destroyed);
    delete w;
    QCOMPARE(destroyed.count(), 1);
    // The editor is destroyed with the window rather than left behind.
    QVERIFY(editor.isNull());
  }

  // A list over a state alone: the state's operations commit the open edit first.
  void stateOperationsCommitTheListsEdit() {
    QTemporaryDir dir;
    MainState state(test::ToPath(dir));
    CResultList list;
    list.setModel(&state.model());
    // Without this connection the state's request to commit would reach no list, and the open edit
    // would be lost.
    connect(&state, &MainState::commitEditsRequested, &list, &CResultList::CommitCellEdit);
    test::AddBatch(state, {test::Photo("a.jpg")});
    list.resize(1500, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.BeginCellEdit(0, kColQuantity);
    QVERIFY(list.isEditing());
    list.cellEditor()->setText(QStringLiteral("2"));
    // Applying the price commits quantity 2 first: 0.0968 x 2 x 10 = 1.936, shown as 1.94.
    state.SetUnitPriceText(QStringLiteral("10"));
    state.ApplyPriceToAllRows();
    QVERIFY(!list.isEditing());
    QCOMPARE(state.table().cell(0, kColQuantity), std::string("2"));
    QCOMPARE(state.table().totalAmountText(), std::string("1.94"));
  }

  void escapeRevertsAndTypedTextIsKept() {
    Window win(2);
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    win.DoubleClick(1, kColWidth);
    QTest::keyClicks(win.editor, QStringLiteral("99"));
    QTest::keyClick(win.editor, Qt::Key_Escape);
    QVERIFY(!win.editor->isVisible());
    QVERIFY(win.w.isVisible());
    // Escape reverts: the width stays 25.40 and the two-row area total stays 2 x 0.0968 = 0.1936.
    QCOMPARE(win.model->table().cell(1, kColWidth), std::string("25.40"));
    QCOMPARE(win.Total("totalAreaLabel"), QStringLiteral("0.1936"));
    // Losing the focus after Escape commits nothing.
    win.w.findChild<QLineEdit*>(QStringLiteral("unitPriceEdit"))->setFocus();
    QCOMPARE(win.model->table().cell(1, kColWidth), std::string("25.40"));

    // A width is kept as typed (10, not 10.00) and drives the centimetre column; a
    // typed amount only moves the totals.
    win.DoubleClick(1, kColWidth);
    QTest::keyClicks(win.editor, QStringLiteral("20"));
    QTest::keyClick(win.editor, Qt::Key_Enter);
    // The width is kept as typed; the area becomes 20 x 38.1 = 762 cm², i.e. 0.0762 m².
    QCOMPARE(win.model->table().cell(1, kColWidth), std::string("20"));
    QCOMPARE(win.model->table().cell(1, kColWidthCm), std::string("20"));
    QCOMPARE(win.model->table().cell(1, kColArea), std::string("0.0762"));
    win.DoubleClick(0, kColAmount);
    // insert replaces the selected text, so the amount becomes " 7 元". It is stored as typed, yet
    // counted as 7 in the total: 7 + 0.0762 x 50 = 10.81.
    win.editor->insert(QStringLiteral(" 7 元"));
    QTest::keyClick(win.editor, Qt::Key_Return);
    QCOMPARE(win.model->table().cell(0, kColAmount), std::string(" 7 元"));
    QCOMPARE(win.model->table().cell(0, kColArea), std::string("0.0968"));
    QCOMPARE(win.Total("totalAmountLabel"), QStringLiteral("10.81"));
    QVERIFY(win.w.isVisible());
  }
};

// QTEST_MAIN builds the application and runs the private slots in declaration order; the moc
// include is needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(ResultListTest)
#include "result_list_test.moc"
