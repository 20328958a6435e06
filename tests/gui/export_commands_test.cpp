/*
 * Tests the text and workbook exports and the save dialogs they use. StateFixture builds a
 * MainState with a CResultList over its model and gives ExportCommands a RecordingDesktop and
 * ScriptedPrompts, so ExportText and ExportExcel run without real dialogs; each test then checks
 * the written file, the recorded prompts and any opened URL. Other tests drive
 * SystemExportPrompts' real dialogs through WhenModalShows callbacks that act on the dialog once
 * it is shown. The CMainDlg tests find the commands and the actions by object name and swap in
 * scripted prompts before triggering them.
 */
#include <QDir>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>

#include "core/fs/path_text.h"
#include "core/table/result_columns.h"
#include "core/text/gb18030.h"
#include "gui/app/stat_app.h"
#include "gui/export/export_commands.h"
#include "gui/mainwnd/cell_editor.h"
#include "gui/mainwnd/main_dlg.h"
#include "gui/mainwnd/result_list.h"
#include "gui/state/result_table_model.h"
#include "gui/state/main_state.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

using namespace tabulon;

namespace {

// Answers the dialogs as a test tells it and records what was shown.
class ScriptedPrompts : public ExportPrompts {
 public:
  // Records the kind and the suggested folder in call order, then returns savePath; an empty
  // savePath is what the "cancelled" outcome row leaves, so the export is asked once and writes
  // nothing.
  QString AskSavePath(QWidget*, ExportKind kind, const QString& folder) override {
    kinds.push_back(kind);
    folders.push_back(folder);
    return savePath;
  }
  // Both ShowMessage and AskYesNo append to shown, so a test counts every box the same way
  // whichever kind was used.
  void ShowMessage(QWidget*, QMessageBox::Icon icon, const QString& text) override {
    shown.push_back({icon, text});
  }
  // Answers with answerYes, false unless a test sets it, so the desktop opens nothing by default.
  bool AskYesNo(QWidget*, QMessageBox::Icon icon, const QString& text) override {
    shown.push_back({icon, text});
    return answerYes;
  }

  QString savePath;
  bool answerYes = false;
  std::vector<ExportKind> kinds;
  QStringList folders;
  std::vector<std::pair<QMessageBox::Icon, QString>> shown;
};

// A state as the main window has it, with a result list over its model: inch
// units, columns 1, 3, 7, 8, 9, 11 and 12 at width 0, a customer name.
struct StateFixture {
  QTemporaryDir settings;
  // Members are constructed in declaration order, so settings exists before state is built from
  // its path.
  MainState state{test::ToPath(settings)};
  QWidget window;
  // Owned by window through its parent, so it is deleted with the fixture.
  CResultList* list = new CResultList(&window);
  test::RecordingDesktop desktop;
  std::shared_ptr<ScriptedPrompts> prompts = std::make_shared<ScriptedPrompts>();
  ExportCommands* commands;

  StateFixture() {
    list->setModel(&state.model());
    // Lets an export ask the list to commit an open cell edit; openEditIsExported depends on this
    // connection.
    QObject::connect(&state, &MainState::commitEditsRequested, list, &CResultList::CommitCellEdit);
    state.SetUnit(DisplayUnit::Inch);
    // A width of 0 hides a column, and the text export leaves hidden columns out of both the
    // header and the rows.
    for (int c : {1, 3, 7, 8, 9, 11, 12}) state.SetColumnWidth(c, 0);
    state.SetCustomerName(QStringLiteral("王记影楼"));
    // The lambda captures this, so it stays valid only while the fixture lives; commands is a
    // child of window and is deleted along with it.
    commands = new ExportCommands(state, &window, [this]() -> Desktop& { return desktop; });
    commands->SetPrompts(prompts);
  }

  // A 25.40 × 38.10 cm photo at 50.00.
  void AddPhoto(const char* name) {
    // 25.4 cm and 38.1 cm give 10.00 × 15.00 inches; one copy covers 0.254 × 0.381 = 0.096774 m²,
    // which at 50.00 per m² comes to 4.84.
    test::AddBatch(state, {test::Picture("照片", name, "/p", 25.4, 38.1, 3000, 4500, 300)});
  }
};

using test::WhenModalShows;

QString ReadText(const std::filesystem::path& file) {
  // The exported text is GB18030, so it is converted to UTF-8 before comparing.
  return QString::fromStdString(Gb18030ToUtf8(test::ReadBytes(file)));
}

}  // namespace

class ExportCommandsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { CStatApp::PrepareProcess(); }

  // What the list shows goes out: visible columns under the header's titles,
  // the labels' totals and the customer's name; Yes opens the file.
  void textExportWritesWhatTheListShows() {
    StateFixture f;
    f.AddPhoto("a.jpg");
    // Quantity 3 gives an area of 3 × 0.096774 = 0.2903 m² and 0.290322 × 50 = 14.52, the totals
    // expected below.
    f.state.model().setData(f.state.model().index(0, kColQuantity), QStringLiteral("3"));
    // An empty row added after the totals: exported as it is, not counted.
    f.state.AddEmptyRow();
    test::TempDir dir;
    const auto file = dir / "导出内容.txt";
    f.prompts->savePath = QString::fromStdString(file.string());
    f.prompts->answerYes = true;

    f.commands->ExportText();

    QCOMPARE(f.prompts->kinds, std::vector<ExportKind>{ExportKind::Text});
    // The count of 3 files is the quantity of the single photo, not the number of rows; the empty
    // row prints only its default quantity of 1.
    QCOMPARE(ReadText(file),
             QStringLiteral("客户名称：王记影楼\r\n\r\n扫描结果：\r\n\r\n"
                            "共扫描3个文件，总面积0.2903平方米，总金额14.52元\r\n\r\n"
                            "序号    文件名    宽(inch)    高(inch)    数量    面积(㎡)    \r\n\r\n"
                            "1   a.jpg   10.00   15.00   3   0.2903   \r\n"
                            "2   " "   " "   " "   " "1   " "   " "\r\n"));
    QCOMPARE(f.prompts->shown.size(), std::size_t(1));
    QCOMPARE(f.prompts->shown[0].second, QStringLiteral("导出成功，是否现在查看导出内容？"));
    // Because answerYes is set, the success question is answered Yes, and exactly one URL, the
    // file's own, is opened.
    QCOMPARE(f.desktop.opened.size(), std::size_t(1));
    QCOMPARE(f.desktop.opened[0], UrlFromPath(file));
  }

  // The edit open in a cell is committed before the export reads the table.
  void openEditIsExported() {
    StateFixture f;
    f.AddPhoto("a.jpg");
    f.window.resize(1200, 300);
    f.list->resize(1200, 300);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // The 7 stays in the editor and is never committed by the test; only the export's request
    // through commitEditsRequested can carry it into the table.
    f.list->BeginCellEdit(0, kColQuantity);
    QVERIFY(f.list->isEditing());
    f.list->cellEditor()->setText(QStringLiteral("7"));

    test::TempDir dir;
    f.prompts->savePath = QString::fromStdString((dir / "out.txt").string());
    f.commands->ExportText();

    // 7 × 0.096774 = 0.6774 m² shows that the committed value was also used to recompute the area.
    QVERIFY2(ReadText(dir / "out.txt").endsWith(QStringLiteral("\r\n1   a.jpg   10.00   15.00   7   0.6774   \r\n")),
             qPrintable(ReadText(dir / "out.txt")));
    QCOMPARE(f.state.table().cell(0, kColQuantity), std::string("7"));
    QVERIFY(!f.list->isEditing());
  }

  // dialogs counts the save dialogs that were asked: an empty table reports its message without
  // asking for a path, and the "file/…" targets fail because "file" is a regular file.
  void outcomes_data() {
    QTest::addColumn<bool>("excel");
    QTest::addColumn<bool>("hasRows");
    QTest::addColumn<QString>("target");  // under the temporary folder; empty: cancelled
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("message");  // start of the one box shown; empty: none
    QTest::addColumn<bool>("written");

    QTest::newRow("empty table") << false << false << "out.txt" << 0 << int(QMessageBox::NoIcon)
                                 << "没有导出的数据。" << false;
    QTest::newRow("empty table, workbook") << true << false << "out.xlsx" << 0
                                           << int(QMessageBox::NoIcon) << "没有导出的数据。" << false;
    // The icon column is not read here, since the message is empty.
    QTest::newRow("cancelled") << false << true << "" << 1 << 0 << "" << false;
    QTest::newRow("text cannot be written") << false << true << "file/out.txt" << 1
                                            << int(QMessageBox::Critical) << "导出数据错误！\n" << false;
    QTest::newRow("workbook cannot be written") << true << true << "file/out.xlsx" << 1
                                                << int(QMessageBox::Critical) << "导出数据错误！\n" << false;
    QTest::newRow("workbook written") << true << true << "out.xlsx" << 1 << int(QMessageBox::Question)
                                      << "数据已成功导出到Excel表格中！是否现在查看?" << true;
  }

  void outcomes() {
    QFETCH(bool, excel);
    QFETCH(bool, hasRows);
    QFETCH(QString, target);
    QFETCH(int, dialogs);
    QFETCH(int, icon);
    QFETCH(QString, message);
    QFETCH(bool, written);

    StateFixture f;
    if (hasRows) f.AddPhoto("a.jpg");
    test::TempDir dir;
    // A plain file whose name the failing rows use as a folder, which makes their writes fail.
    test::WriteBytes(dir / "file", "a file where a folder is expected");
    const auto file = dir / target.toStdString();
    // savePath stays empty when target is empty, so the scripted dialog acts as if cancelled.
    if (!target.isEmpty()) f.prompts->savePath = QString::fromStdString(file.string());

    excel ? f.commands->ExportExcel() : f.commands->ExportText();

    QCOMPARE(int(f.prompts->kinds.size()), dialogs);
    if (message.isEmpty()) {
      QVERIFY(f.prompts->shown.empty());
    } else {
      QCOMPARE(f.prompts->shown.size(), std::size_t(1));
      QCOMPARE(int(f.prompts->shown[0].first), icon);
      QVERIFY2(f.prompts->shown[0].second.startsWith(message), qPrintable(f.prompts->shown[0].second));
      // A failure names the file.
      if (icon == QMessageBox::Critical)
        QVERIFY(f.prompts->shown[0].second.contains(QString::fromStdString(file.string())));
    }
    // The empty-target check is needed because dir / "" is the folder itself, which does exist.
    QCOMPARE(!target.isEmpty() && std::filesystem::exists(file), written);
    // An xlsx is a zip archive, so its first bytes are the zip signature "PK".
    if (written) QVERIFY(test::ReadBytes(file).rfind("PK", 0) == 0);
    QVERIFY(f.desktop.opened.empty());  // nothing opened unless Yes
  }

  // A cell longer than a workbook cell holds is cut; the success message says so
  // after its usual text.
  void cutCellsAreReported() {
    StateFixture f;
    // 40000 characters is more than the 32767 a workbook cell can hold, so this one cell is cut;
    // b.jpg's name fits.
    test::AddBatch(f.state, {test::Picture("照片", std::string(40000, 'x'), "/p", 25.4, 38.1, 3000, 4500, 300)});
    f.AddPhoto("b.jpg");
    test::TempDir dir;
    f.prompts->savePath = QString::fromStdString((dir / "out.xlsx").string());
    f.commands->ExportExcel();
    QCOMPARE(f.prompts->shown.size(), std::size_t(1));
    const QString text = f.prompts->shown[0].second;
    QVERIFY2(text.startsWith(QStringLiteral("数据已成功导出到Excel表格中！是否现在查看?\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("其中 1 个单元格超过 32767 个字符，已截断。")), qPrintable(text));
  }

  // The real save dialog: suggested name, filter, and the extension a typed
  // name without one gets.
  void saveDialog_data() {
    QTest::addColumn<bool>("excel");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("text") << false << "*.txt" << "报表" << "报表.txt";
    QTest::newRow("workbook") << true << "Excel文件 (*.xlsx)" << "报表" << "报表.xlsx";
    QTest::newRow("workbook, extension typed") << true << "Excel文件 (*.xlsx)" << "报表.xlsx" << "报表.xlsx";
  }

  void saveDialog() {
    QFETCH(bool, excel);
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QStringList suggested, filters;
    bool saving = false;
    WhenModalShows<QFileDialog>([&](QFileDialog* d) {
      suggested = d->selectedFiles();
      filters = d->nameFilters();
      saving = d->acceptMode() == QFileDialog::AcceptSave;
      d->setDirectory(dir.path());
      // Typed into the name box, as a user does; accepted before any listing of the
      // folder can arrive and refill the box.
      auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name);
      name->setText(typed);
      QMetaObject::invokeMethod(d, "accept");
    });
    SystemExportPrompts prompts;
    // An empty folder argument leaves the dialog's starting folder to the prompt; the callback
    // then moves it to dir.
    const QString path = prompts.AskSavePath(nullptr, excel ? ExportKind::Excel : ExportKind::Text, QString());
    QVERIFY(saving);
    QCOMPARE(suggested.size(), 1);
    // completeBaseName checks the suggested name without depending on which extension was attached
    // to it.
    QCOMPARE(QFileInfo(suggested[0]).completeBaseName(), QStringLiteral("导出内容"));
    QCOMPARE(filters, QStringList{filter});
    // The typed name without an extension gets the filter's extension, and one already typed is
    // not doubled.
    QCOMPARE(path, dir.filePath(chosen));
  }

  // Choosing an existing file asks before replacing it; No keeps the dialog open.
  void saveDialogAsksBeforeReplacing() {
    QTemporaryDir dir;
    const std::filesystem::path old = test::ToPath(dir) / PathFromText("导出内容.txt");
    test::WriteBytes(old, "old");
    bool asked = false;
    WhenModalShows<QFileDialog>([&](QFileDialog* d) {
      d->setDirectory(dir.path());
      d->selectFile(QStringLiteral("导出内容.txt"));
      // The replace confirmation opens while the file dialog is still up; clicking No, or
      // rejecting when there is no No button, keeps the file dialog open.
      WhenModalShows<QMessageBox>([&, d](QMessageBox* box) {
        asked = true;
        box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->reject();
        // Queued with a zero delay so the file dialog is rejected after the box has closed, which
        // makes AskSavePath return empty.
        QTimer::singleShot(0, d, &QDialog::reject);
      });
      QMetaObject::invokeMethod(d, "accept");
    });
    SystemExportPrompts prompts;
    QCOMPARE(prompts.AskSavePath(nullptr, ExportKind::Text, QString()), QString());
    QVERIFY(asked);
    // The old content proves that declining did not overwrite the file.
    QCOMPARE(test::ReadBytes(old), std::string("old"));
  }

  // In the main window: a quantity being edited when the menu command comes is
  // committed, recomputed and exported with the totals it gives.
  void mainWindowExportsAnOpenEdit() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    test::AddBatch(w.state(), {test::Photo("a.jpg"), test::Photo("b.jpg")});
    // Column 3 is kept visible here, unlike in the fixture, so the amount column appears in this
    // export.
    for (int c : {1, 7, 8, 9, 11, 12}) w.resultList()->SetColumnWidth(c, 0);
    w.resultList()->BeginCellEdit(0, 6);
    QVERIFY(w.resultList()->isEditing());
    // The 3 typed here shows up below as a.jpg's quantity, so the edit was committed before the
    // export read the table.
    w.resultList()->cellEditor()->setText(QStringLiteral("3"));

    auto* commands = w.findChild<ExportCommands*>(QStringLiteral("exportCommands"));
    QVERIFY(commands);
    auto prompts = std::make_shared<ScriptedPrompts>();
    commands->SetPrompts(prompts);
    test::TempDir out;
    prompts->savePath = QString::fromStdString((out / "t.txt").string());
    w.findChild<QAction*>(QStringLiteral("actionExportText"))->trigger();

    QVERIFY(!w.resultList()->isEditing());
    // Totals: 3 + 1 = 4 files, 0.2903 + 0.0968 = 0.3871 m², 14.52 + 4.84 = 19.36.
    QCOMPARE(ReadText(out / "t.txt"),
             QStringLiteral("客户名称：\r\n\r\n扫描结果：\r\n\r\n"
                            "共扫描4个文件，总面积0.3871平方米，总金额19.36元\r\n\r\n"
                            "序号    文件名    金额    宽(cm)    高(cm)    数量    面积(㎡)    \r\n\r\n"
                            "1   a.jpg   14.52   25.40   38.10   3   0.2903   \r\n"
                            "2   b.jpg   4.84   25.40   38.10   1   0.0968   \r\n"));
  }

  // The save dialog opens in the folder of the last export, also after a restart.
  void saveDialogOpensInTheLastExportFolder() {
    QTemporaryDir dir;
    test::TempDir out;
    auto prompts = std::make_shared<ScriptedPrompts>();
    prompts->savePath = QString::fromStdString((out / "t.txt").string());
    {
      CMainDlg w(test::ToPath(dir), {});
      test::AddBatch(w.state(), {test::Photo("a.jpg")});
      w.findChild<ExportCommands*>(QStringLiteral("exportCommands"))->SetPrompts(prompts);
      auto* action = w.findChild<QAction*>(QStringLiteral("actionExportText"));
      action->trigger();
      // The first export is offered an empty folder; the second is offered the folder of the first
      // file saved.
      action->trigger();
    }
    CMainDlg again(test::ToPath(dir), {});
    test::AddBatch(again.state(), {test::Photo("a.jpg")});
    again.findChild<ExportCommands*>(QStringLiteral("exportCommands"))->SetPrompts(prompts);
    again.findChild<QAction*>(QStringLiteral("actionExportExcel"))->trigger();
    const QString folder = QString::fromStdString(out.path().string());
    // The third entry comes from the window created after the restart, so the folder was kept in
    // settings.
    QCOMPARE(prompts->folders, (QStringList{QString(), folder, folder}));
  }

  // Qt's save dialog, in Chinese, opens in the folder it is given.
  void saveDialogIsChineseAndOpensInTheFolder() {
    // Installs Qt's own translation so the dialog's buttons are in Chinese; the check is that
    // Cancel is not shown in English.
    QVERIFY(CStatApp::InstallQtTranslation(*QCoreApplication::instance()));
    test::TempDir out;
    QString directory, cancel;
    WhenModalShows<QFileDialog>([&](QFileDialog* d) {
      directory = d->directory().absolutePath();
      auto* buttons = d->findChild<QDialogButtonBox*>();
      if (buttons && buttons->button(QDialogButtonBox::Cancel)) cancel = buttons->button(QDialogButtonBox::Cancel)->text();
      // Saves a picture of the dialog only when TABULON_SHOTS names a folder.
      if (!qEnvironmentVariableIsEmpty("TABULON_SHOTS"))
        d->grab().save(qEnvironmentVariable("TABULON_SHOTS") + QStringLiteral("/save-dialog.png"));
      d->reject();
    });
    SystemExportPrompts prompts;
    // The dialog is rejected, so the prompt returns an empty path.
    QCOMPARE(prompts.AskSavePath(nullptr, ExportKind::Text, QString::fromStdString(out.path().string())), QString());
    QCOMPARE(QDir::toNativeSeparators(directory), QDir::toNativeSeparators(QString::fromStdString(out.path().string())));
    QVERIFY2(!cancel.isEmpty() && !cancel.contains(QStringLiteral("Cancel")), qPrintable(cancel));
  }

  // The main window's menu commands run the export: an empty table says so.
  void mainWindowMenuRunsTheExport() {
    QTemporaryDir dir;
    CMainDlg w(test::ToPath(dir), {});
    auto* commands = w.findChild<ExportCommands*>(QStringLiteral("exportCommands"));
    QVERIFY(commands);
    auto prompts = std::make_shared<ScriptedPrompts>();
    commands->SetPrompts(prompts);
    for (const char* name : {"actionExportText", "actionExportExcel"}) {
      auto* action = w.findChild<QAction*>(QString::fromLatin1(name));
      // Both actions are enabled even with an empty table; each one reports that there is no data
      // instead of asking for a path.
      QVERIFY(action && action->isEnabled());
      action->trigger();
    }
    QCOMPARE(prompts->shown.size(), std::size_t(2));
    for (const auto& shown : prompts->shown) QCOMPARE(shown.second, QStringLiteral("没有导出的数据。"));
  }
};

QTEST_MAIN(ExportCommandsTest)
#include "export_commands_test.moc"
