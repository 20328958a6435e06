/*
 * Drives the main window's scan page through its widgets and checks what a scan leaves behind. It
 * checks rows in the result table, the scan log, the status line, the busy state and which
 * commands are enabled. Each test builds a throwaway picture tree with MakeOrderTree or loose GIFs
 * and opens a Window whose settings live in a fresh temporary folder. A ScriptedQuestion answers
 * the rescan prompt and a RecordingDesktop records what the window asks the system to show or
 * open, so tests set answers and count calls. Rows reach the table through the event loop, so
 * every check of rows waits for the page's scanFinished signal first.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <string>

#include "core/fs/path_text.h"
#include "core/table/result_table.h"
#include "gui/app/desktop.h"
#include "gui/app/stat_app.h"
#include "gui/mainwnd/main_dlg.h"
#include "gui/mainwnd/result_list.h"
#include "gui/state/result_table_model.h"
#include "gui/pages/scan_page_dlg.h"
#include "gui/pages/scan_question.h"
#include "gui/state/main_state.h"
#include "support/gui_fixture.h"
#ifdef TABULON_HAVE_PDF_HEIF
#include "support/pdf_writer.h"
#endif
#include "support/picture_writer.h"
#include "support/temp_dir.h"

using namespace tabulon;
namespace fs = std::filesystem;

namespace {

// Answers the rescan question from a script and counts how often it was asked.
class ScriptedQuestion : public ScanQuestion {
 public:
  // Called by the page before rescanning a folder it finds in its log; counts the call and returns
  // the scripted answer, ignoring the parent widget.
  bool ContinueRescan(QWidget*) override {
    ++asked;
    return answer;
  }
  // How many times the question was put; tests compare it to prove that a press did or did not
  // ask.
  int asked = 0;
  // Given to every question until a test changes it; false declines the rescan.
  bool answer = false;
};

// QString::fromStdString reads the bytes as UTF-8, so std::string paths can be typed into widgets
// and compared with log text.
QString Q(const std::string& bytes) { return QString::fromStdString(bytes); }

// The order1 tree of the scan page's worked example, with things that are not pictures.
std::string MakeOrderTree(const fs::path& parent) {
  // This path is returned; callers scan it and expect it in the folder column and in the log.
  const std::string root = (parent / "order1").string();
  // Creating small also creates order1, so the files below can be written at once.
  fs::create_directories(root + "/small");
  // 30×20 pixels at 300 per inch, directly in order1: the only row when subfolders are off.
  test::JpegLayout jpeg;
  jpeg.width = 30;
  jpeg.height = 20;
  jpeg.xDensity = jpeg.yDensity = 300;
  test::WriteBytes(root + "/a.jpg", test::MakeJpeg(jpeg));
  // 3780 pixels per metre is about 96 per inch; this file lies one level down, so it shows only
  // with subfolders on.
  test::WriteBytes(root + "/small/b.png",
                   test::MakePng({.width = 40, .height = 30, .phys = true, .xPpm = 3780,
                                  .yPpm = 3780}));
  // The next three files must give neither a row nor a count: plain text, text behind a picture
  // extension, and a JPEG cut to its first 30 bytes.
  test::WriteBytes(root + "/notes.txt", "order notes");
  test::WriteBytes(root + "/fake.png", "text named like a picture");
  test::WriteBytes(root + "/damaged.jpg", test::MakeJpeg(jpeg).substr(0, 30));
  return root;
}

}  // namespace

// QTest runs each private slot as a test in declaration order; a _data slot feeds rows to the slot
// of the same name.
class ScanPageTest : public QObject {
  Q_OBJECT

 private:
  // Members are destroyed in reverse order, so the window goes before the settings folder it
  // writes into.
  struct Window {
    QTemporaryDir settings;
    std::unique_ptr<CMainDlg> main;
    CScanPageDlg* page = nullptr;
    std::shared_ptr<ScriptedQuestion> question = std::make_shared<ScriptedQuestion>();
    std::shared_ptr<test::RecordingDesktop> desktop = std::make_shared<test::RecordingDesktop>();

    // startFolder is handed to the window, which scans it once it is shown, as
    // startFolderScannedOnceShown checks.
    explicit Window(const fs::path& startFolder = {}) {
      main = std::make_unique<CMainDlg>(test::ToPath(settings), startFolder);
      // Found by object name, so renaming the page in the window breaks every test here.
      page = main->findChild<CScanPageDlg*>(QStringLiteral("scanPage"));
      if (!page) qFatal("no scan page");
      // The scripted question replaces the page's prompt, so a rescan never waits for a user.
      page->SetQuestion(question);
      main->SetDesktop(desktop);
    }
    template <typename T>
    T* Find(const char* name) {
      return test::Find<T>(*main, name);
    }
    // The same table the page fills through the window's state.
    const ResultTable& table() { return main->state().table(); }
    // Presses "开始扫描" and waits until the press has done all its work.
    bool Press() {
      // The spy exists before the click because a press can finish inside click itself, as with an
      // empty box or a declined rescan; hence the count is checked before waiting up to 20 s.
      QSignalSpy done(page, &CScanPageDlg::scanFinished);
      Find<QToolButton>("scanStartButton")->click();
      return done.count() > 0 || done.wait(20000);
    }
    // Returns false only if no scanFinished came within the wait.
    bool Scan(const std::string& folder, bool subfolders) {
      Find<QLineEdit>("scanFolderEdit")->setText(Q(folder));
      Find<QCheckBox>("scanSubfolderBox")->setChecked(subfolders);
      return Press();
    }
    // The text of the scan log, which the rescan question searches.
    QString Log() { return Find<QPlainTextEdit>("scanLogBox")->toPlainText(); }
  };

  // For example Done(root, 1) is the scanning line for root, a blank line, the total of 1 and the
  // finished note, then a blank line.
  static QString Done(const std::string& folder, int count) {
    return QStringLiteral("正在扫描文件夹：%1，请稍候...\n\n共%2个文件，扫描完毕。\n\n")
        .arg(Q(folder))
        .arg(count);
  }

 private Q_SLOTS:
  // Prepares the process once before any test runs.
  void initTestCase() { CStatApp::PrepareProcess(); }

  void rowsWithAndWithoutSubfolders_data() {
    QTest::addColumn<bool>("subfolders");
    QTest::newRow("subfolders") << true;
    QTest::newRow("this folder only") << false;
  }
  // With subfolders the table holds a.jpg then b.png; without, only a.jpg.
  void rowsWithAndWithoutSubfolders() {
    QFETCH(bool, subfolders);
    test::TempDir dir;
    const std::string root = MakeOrderTree(dir.path());
    Window w;
    QVERIFY(w.Scan(root, subfolders));
    const ResultTable& t = w.table();
    QCOMPARE(t.rowCount(), subfolders ? std::size_t{2} : std::size_t{1});
    QCOMPARE(t.cell(0, kColFolderName), std::string("order1"));
    QCOMPARE(t.cell(0, kColFileName), std::string("a.jpg"));
    QCOMPARE(t.cell(0, kColFolderPath), root);
    QCOMPARE(t.cell(0, kColPixelSize), std::string("30×20"));
    if (subfolders) {
      // The sub row's folder name joins order1 and small with the platform separator.
      QCOMPARE(t.cell(1, kColFolderName), std::string("order1") + PathSeparator() + "small");
      QCOMPARE(t.cell(1, kColFileName), std::string("b.png"));
      QCOMPARE(t.cell(1, kColFolderPath), JoinPath(root, "small"));
    }
    // Not-pictures are neither rows nor counted; FinishBatch wrote the totals.
    QCOMPARE(w.Log(), Done(root, subfolders ? 2 : 1));
    // The quantity total follows the rows: 2 with subfolders, 1 without.
    QCOMPARE(t.totalQuantityText(), std::string(subfolders ? "2" : "1"));
    QCOMPARE(w.Find<QLabel>("statusLabel")->text(), QStringLiteral("状态：就绪"));
    // A first scan of a folder never puts the rescan question.
    QCOMPARE(w.question->asked, 0);
  }

  // The page against a state alone: rows at the state's unit price, busy while
  // the scan runs, the status line's texts, totals at the end.
  void pageFillsAStateWithoutAWindow() {
    // Runs the page on a bare MainState with no main window, calling SetFolder and StartScan
    // directly.
    test::TempDir dir;
    const std::string root = MakeOrderTree(dir.path());
    test::TempDir settings;
    MainState state(settings.path());
    CScanPageDlg page(state);
    page.SetQuestion(std::make_shared<ScriptedQuestion>());
    // Spies start before the scan, so they catch both the busy and the idle change: exactly two
    // signals of each.
    QSignalSpy busy(&state, &MainState::busyChanged);
    QSignalSpy status(&state, &MainState::statusChanged);
    QSignalSpy done(&page, &CScanPageDlg::scanFinished);
    // Set before StartScan, so every row of this scan shows 30.
    state.SetUnitPriceText(QStringLiteral("30"));
    page.SetFolder(root);
    test::Find<QCheckBox>(page, "scanSubfolderBox")->setChecked(true);
    page.StartScan();
    // StartScan sets busy at once, before any event is processed.
    QVERIFY(state.isBusy());
    QVERIFY(done.count() > 0 || done.wait(20000));
    QVERIFY(!state.isBusy());
    QCOMPARE(busy.count(), 2);
    QCOMPARE(status.count(), 2);
    QCOMPARE(status[0][0].toString(), QStringLiteral("状态：扫描中..."));
    QCOMPARE(status[1][0].toString(), QStringLiteral("状态：就绪"));
    // Counted on the model too, since the view reads rows from it.
    QCOMPARE(state.model().rowCount(), 2);
    QCOMPARE(state.table().cell(1, kColUnitPrice), std::string("30"));
    QCOMPARE(state.table().totalQuantityText(), std::string("2"));
  }

  // A scan's rows get the unit price of its press, whatever is typed while
  // they come in; the next press takes the price typed since.
  void scanRowsKeepThePriceOfThePress() {
    test::TempDir dir;
    const std::string root = MakeOrderTree(dir.path());
    Window w;
    // The price box of the main window, read by the page when the start button is pressed.
    auto* price = w.Find<QLineEdit>("unitPriceEdit");
    price->setText(QStringLiteral("30"));
    w.Find<QLineEdit>("scanFolderEdit")->setText(Q(root));
    w.Find<QCheckBox>("scanSubfolderBox")->setChecked(true);
    QSignalSpy done(w.page, &CScanPageDlg::scanFinished);
    w.Find<QToolButton>("scanStartButton")->click();
    // The rows reach the table through the event loop: none is in yet.
    QCOMPARE(w.table().rowCount(), std::size_t{0});
    // Changed while rows are still coming in; the rows of this press must still show 30.
    price->setText(QStringLiteral("70"));
    QVERIFY(done.count() > 0 || done.wait(20000));
    QCOMPARE(w.table().rowCount(), std::size_t{2});
    for (std::size_t r = 0; r < 2; ++r) QCOMPARE(w.table().cell(r, kColUnitPrice), std::string("30"));

    // root is in the log now, so this press asks; yes lets it add two more rows priced 70.
    w.question->answer = true;
    QVERIFY(w.Press());
    QCOMPARE(w.table().rowCount(), std::size_t{4});
    for (std::size_t r = 2; r < 4; ++r) QCOMPARE(w.table().cell(r, kColUnitPrice), std::string("70"));
  }

  void rescanQuestion() {
    test::TempDir dir;
    const std::string root = MakeOrderTree(dir.path());
    Window w;
    // This first scan writes root into the log, where later presses find it.
    QVERIFY(w.Scan(root, false));
    const QString log = w.Log();

    // "No": nothing added, the log as it was, but the batch still ends: a row
    // added without totals gets counted.
    MainState& state = w.main->state();
    // A Pick batch adds one row and is left open, so the quantity total stays at the scan's 1.
    state.AddPictures(state.StartBatch(BatchKind::Pick), {test::Picture("x", "x.jpg", "/x", 10, 10, 100, 100, 254)});
    QCOMPARE(w.table().totalQuantityText(), std::string("1"));
    w.question->answer = false;
    // The declined press still ends the open batch: totals become 2 while no row is added and the
    // log is unchanged.
    QVERIFY(w.Press());
    QCOMPARE(w.question->asked, 1);
    QCOMPARE(w.table().rowCount(), std::size_t{2});
    QCOMPARE(w.Log(), log);
    QCOMPARE(w.table().totalQuantityText(), std::string("2"));

    // "Yes" adds the rows again.
    w.question->answer = true;
    // Accepted, the rescan adds the a.jpg row again, making 3 rows.
    QVERIFY(w.Press());
    QCOMPARE(w.question->asked, 2);
    QCOMPARE(w.table().rowCount(), std::size_t{3});

    // A substring of a logged folder asks as well.
    w.question->answer = false;
    // root without its last character is a prefix of the logged text, and the question is still
    // asked.
    QVERIFY(w.Scan(root.substr(0, root.size() - 1), false));
    QCOMPARE(w.question->asked, 3);

    // After "清空" nothing is remembered.
    w.Find<QToolButton>("scanClearLogButton")->click();
    QVERIFY(w.Log().isEmpty());
    // The log is empty, so root counts as new: no question, a fourth row, and a log holding this
    // scan only.
    QVERIFY(w.Scan(root, false));
    QCOMPARE(w.question->asked, 3);
    QCOMPARE(w.table().rowCount(), std::size_t{4});
    QCOMPARE(w.Log(), Done(root, 1));
  }

  void unitPriceReadOnceAndCut() {
    test::TempDir dir;
    const std::string root = MakeOrderTree(dir.path());
    Window w;
    auto* price = w.Find<QLineEdit>("unitPriceEdit");
    // The edit's own limit is raised so the long text reaches the state whole.
    price->setMaxLength(200);
    // 4 characters plus 56 zeros make 60; each row keeps the first 49, that is 12.5 followed by 45
    // zeros.
    const QString longPrice = QStringLiteral("12.5") + QString(56, QLatin1Char('0'));
    price->setText(longPrice);
    QSignalSpy done(w.page, &CScanPageDlg::scanFinished);
    w.Find<QLineEdit>("scanFolderEdit")->setText(Q(root));
    w.Find<QCheckBox>("scanSubfolderBox")->setChecked(true);
    w.Find<QToolButton>("scanStartButton")->click();
    // Typed after the click; rows still take the long price read at the press.
    price->setText(QStringLiteral("1.00"));  // while the scan runs
    QVERIFY(done.count() > 0 || done.wait(20000));
    QCOMPARE(w.table().rowCount(), std::size_t{2});
    for (std::size_t r = 0; r < 2; ++r)
      QCOMPARE(Q(w.table().cell(r, kColUnitPrice)), longPrice.left(49));
  }

#ifdef TABULON_HAVE_PDF_HEIF
  // A PDF gives a row per page, never marked low-resolution, whose file is the
  // PDF; a PDF that needs a password is logged with the reason.
  void vectorPagesAndLockedFiles() {
    test::TempDir dir;
    const std::string root = MakeOrderTree(dir.path());
    test::PdfPage page;
    // 720×360 points at 72 per inch is 10×5 inches, which the row shows as 25.40×12.70 cm.
    page.mediaBox = test::PdfBox{0, 0, 720, 360};
    test::WriteBytes(root + "/poster.pdf", test::MakePdf({{page, page}}));
    // Encrypted with a user password, so reading fails and the log names the file with the
    // reader's reason.
    test::WriteBytes(root + "/secret.pdf", test::EncryptPdf(test::MakePdf({{page}}), "pw", "owner"));
    Window w;
    // A threshold of 100000 marks every bitmap row, so an unmarked PDF row shows PDF pages are
    // exempt.
    w.main->state().model().SetAlert(true, 100000);
    QVERIFY(w.Scan(root, false));
    const ResultTable& t = w.table();
    // a.jpg and the two poster pages; secret.pdf gives no row and b.png is skipped with subfolders
    // off, so the log's total is 3.
    QCOMPARE(t.rowCount(), std::size_t{3});
    QCOMPARE(t.cell(1, kColFileName), std::string("poster.pdf 第1页"));
    QCOMPARE(t.cell(2, kColFileName), std::string("poster.pdf 第2页"));
    QCOMPARE(t.cell(2, kColPixelSize), std::string("矢量页面"));
    QCOMPARE(t.cell(2, kColResolution), std::string());
    QCOMPARE(t.cell(2, kColWidth), std::string("25.40"));
    QCOMPARE(t.cell(2, kColHeight), std::string("12.70"));
    QVERIFY(t.RowColor(0).has_value());  // the JPEG, below 100000 ppi
    QVERIFY(!t.RowColor(2).has_value());
    // The row's picture path is the PDF itself, with no page part.
    QCOMPARE(w.main->state().model().PicturePath(2), fs::path(root) / "poster.pdf");
    QCOMPARE(w.Log(), QStringLiteral("正在扫描文件夹：%1，请稍候...\n无法读取此文件：%2（PDF needs a password）\n"
                                     "\n共3个文件，扫描完毕。\n\n")
                          .arg(Q(root), QDir::toNativeSeparators(Q(root + "/secret.pdf"))));
  }
#endif

  void folderProblemsAreLogged_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty box") << QStringLiteral("empty");
    QTest::newRow("missing folder") << QStringLiteral("missing");
#ifndef _WIN32  // made with symbolic links, which wine's drives cannot hold
    QTest::newRow("unreadable subfolder") << QStringLiteral("subfolder");
    QTest::newRow("link loop") << QStringLiteral("loop");
#endif
  }
  void folderProblemsAreLogged() {
    QFETCH(QString, kind);
    test::TempDir dir;
    const std::string root = MakeOrderTree(dir.path());
#ifndef _WIN32
    // A link whose target runs through the file a.jpg as if it were a folder; it cannot be read,
    // so every symlink case reports one unreadable subfolder, the loop case included.
    fs::create_symlink("a.jpg/inside", root + "/through-a-file");
#endif
    Window w;
    if (kind == QStringLiteral("empty")) {
      // An empty box logs only the request to choose a folder and still emits scanFinished, which
      // Press sees.
      QVERIFY(w.Scan("", true));
      QCOMPARE(w.Log(), QStringLiteral("请选择要扫描的文件夹。\n"));
      QCOMPARE(w.table().rowCount(), std::size_t{0});
    } else if (kind == QStringLiteral("missing")) {
      const std::string missing = root + "/gone";
      // A missing folder is logged as unreadable with its reason and ends with a total of 0.
      QVERIFY(w.Scan(missing, true));
      QCOMPARE(w.Log(), QStringLiteral("正在扫描文件夹：%1，请稍候...\n无法读取此文件夹：%1（文件夹不存在）\n"
                                       "\n共0个文件，扫描完毕。\n\n")
                            .arg(Q(missing)));
    } else if (kind == QStringLiteral("loop")) {
      // Two links that lead into each other: a loop, not an unreadable folder.
      fs::create_symlink("loop2", root + "/loop1");
      fs::create_symlink("loop1", root + "/loop2");
      // Both links are counted as a loop, apart from the unreadable link, and the tree's two
      // pictures are still found.
      QVERIFY(w.Scan(root, true));
      QCOMPARE(w.Log(), QStringLiteral("正在扫描文件夹：%1，请稍候...\n有1个子文件夹无法读取，已跳过。\n"
                                       "有2个子文件夹链接形成循环，已跳过。\n"
                                       "\n共2个文件，扫描完毕。\n\n")
                            .arg(Q(root)));
    } else {
      QVERIFY(w.Scan(root, true));
      QCOMPARE(w.Log(), QStringLiteral("正在扫描文件夹：%1，请稍候...\n有1个子文件夹无法读取，已跳过。\n"
                                       "\n共2个文件，扫描完毕。\n\n")
                            .arg(Q(root)));
    }
    // None of these scans is a rescan, so none asks.
    QCOMPARE(w.question->asked, 0);
  }

  void cancelKeepsRowsAndCommandsComeBack() {
    test::TempDir dir;
    const std::string root = dir.path().string();
    // 3000 GIFs make the scan last long enough to see it busy and to cancel it midway.
    for (int i = 0; i < 3000; ++i) {
      std::string name = root;
      name += "/p";
      name += std::to_string(i);
      name += ".gif";
      test::WriteBytes(name, test::MakeGif(10, 10));
    }
    Window w;
    QSignalSpy done(w.page, &CScanPageDlg::scanFinished);
    w.Find<QLineEdit>("scanFolderEdit")->setText(Q(root));
    // The subfolder box is left as the window sets it; the pictures lie directly in root.
    w.Find<QToolButton>("scanStartButton")->click();
    // While it runs: no second scan, no command that changes the table.
    QVERIFY(w.page->isScanning());
    QVERIFY(!w.Find<QToolButton>("scanStartButton")->isEnabled());
    QVERIFY(!w.main->TableCommandsEnabled());
    // The log the rescan question searches cannot be emptied meanwhile.
    QVERIFY(!w.Find<QToolButton>("scanClearLogButton")->isEnabled());
    QVERIFY(w.Find<QWidget>("scanProgressPanel")->isVisibleTo(w.page));
    QCOMPARE(w.Find<QLabel>("statusLabel")->text(), QStringLiteral("状态：扫描中..."));
    // Cancel is pressed while the scan is still running, as the checks above show.
    w.Find<QPushButton>("scanCancelButton")->click();
    QVERIFY(done.count() > 0 || done.wait(20000));

    // How many rows came before the cancel depends on the machine; the log
    // counts exactly those, and the batch was ended.
    const std::size_t rows = w.table().rowCount();
    QCOMPARE(w.Log(), QStringLiteral("正在扫描文件夹：%1，请稍候...\n\n共%2个文件，扫描已取消。\n\n")
                          .arg(Q(root))
                          .arg(rows));
    // The total equals the rows that came, so the cancelled batch was still ended.
    QCOMPARE(w.table().totalQuantityText(), std::to_string(rows));
    QVERIFY(w.Find<QToolButton>("scanStartButton")->isEnabled());
    QVERIFY(w.Find<QToolButton>("scanClearLogButton")->isEnabled());
    QVERIFY(w.main->TableCommandsEnabled());
    // The progress panel is hidden again once the scan ends.
    QVERIFY(!w.Find<QWidget>("scanProgressPanel")->isVisibleTo(w.page));
  }

  // The folder picker opens at the folder in the box, in Chinese.
  void folderPickerOpensAtTheBoxFolder() {
    // Loads Qt's own translations, so the dialog's standard buttons come in Chinese.
    QVERIFY(CStatApp::InstallQtTranslation(*QCoreApplication::instance()));
    test::TempDir dir;
    Window w;
    w.Find<QLineEdit>("scanFolderEdit")->setText(Q(dir.path().string()));
    QString directory, cancel;
    // When the modal file dialog appears this records its folder and Cancel text, saves a picture
    // of it to the folder named by TABULON_SHOTS if set, then rejects it.
    test::WhenModalShows<QFileDialog>([&](QFileDialog* d) {
      directory = d->directory().absolutePath();
      if (auto* buttons = d->findChild<QDialogButtonBox*>())
        if (QPushButton* b = buttons->button(QDialogButtonBox::Cancel)) cancel = b->text();
      if (!qEnvironmentVariableIsEmpty("TABULON_SHOTS"))
        d->grab().save(qEnvironmentVariable("TABULON_SHOTS") + QStringLiteral("/folder-picker.png"));
      d->reject();
    });
    // Blocks in the dialog until the handler above rejects it.
    w.page->BrowseForFolder();
    QCOMPARE(QDir::toNativeSeparators(directory), QDir::toNativeSeparators(Q(dir.path().string())));
    // An empty or English Cancel text means the translation was not applied.
    QVERIFY2(!cancel.isEmpty() && !cancel.contains(QStringLiteral("Cancel")), qPrintable(cancel));
    // Rejecting the picker leaves the box's text unchanged.
    QCOMPARE(w.Find<QLineEdit>("scanFolderEdit")->text(), Q(dir.path().string()));
  }

  // Enter in the folder box starts the scan, as the start button does.
  void enterInTheFolderBoxScans() {
    test::TempDir dir;
    test::WriteBytes(dir / "a.gif", test::MakeGif(10, 10));
    Window w;
    QSignalSpy done(w.page, &CScanPageDlg::scanFinished);
    auto* box = w.Find<QLineEdit>("scanFolderEdit");
    box->setText(Q(dir.path().string()));
    // Return in the box starts the same scan as the start button.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(done.count() > 0 || done.wait(20000));
    QCOMPARE(w.table().rowCount(), std::size_t(1));
    QCOMPARE(w.Log(), Done(dir.path().string(), 1));
  }

  // What a scan holds off comes back as it was, and cells cannot be edited meanwhile.
  void tableCommandsHeldOffAndRestored() {
    Window w;
    // One row gives a cell to double-click.
    test::AddBatch(w.main->state(), {test::Photo("1.jpg")});
    // Shown at this size so the quantity cell lies inside the viewport and the point below hits
    // it.
    w.main->resize(1500, 700);
    w.main->show();
    auto* addRow = w.Find<QToolButton>("addRowButton");
    addRow->setEnabled(false);  // off for a reason of its own
    const char* commands[] = {"settingsButton", "exportButton", "mergeButton", "applyButton",
                              "deleteButton", "clearButton"};
    auto* list = w.main->resultList();
    // Centre of row 0's quantity cell in viewport coordinates.
    const QPoint cell = list->visualRect(list->model()->index(0, kColQuantity)).center();

    // SetBusy alone, without a scan, holds the commands off.
    w.main->state().SetBusy(true);
    for (const char* name : commands) QVERIFY2(!w.Find<QToolButton>(name)->isEnabled(), name);
    QVERIFY(!w.Find<QComboBox>("customerSelector")->isEnabled());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
    QVERIFY(!list->isEditing());

    w.main->state().SetBusy(false);
    for (const char* name : commands) QVERIFY2(w.Find<QToolButton>(name)->isEnabled(), name);
    QVERIFY(w.Find<QComboBox>("customerSelector")->isEnabled());
    // Each command returns to its state before busy, so addRow, off beforehand, stays off.
    QVERIFY(!addRow->isEnabled());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
    QVERIFY(list->isEditing());
  }

  void startFolderScannedOnceShown() {
    test::TempDir dir;
    // As the folder action hands it over: one argument, blanks included.
    fs::create_directory(dir / "shop orders");
    // The blank in the folder name checks that the path is taken as one argument.
    const std::string root = MakeOrderTree(dir / "shop orders");
    // Making the window does not scan; the first show does.
    Window w{fs::path(root)};
    QSignalSpy done(w.page, &CScanPageDlg::scanFinished);
    QCOMPARE(w.table().rowCount(), std::size_t{0});
    w.main->show();
    QVERIFY(done.wait(20000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(w.Find<QLineEdit>("scanFolderEdit")->text(), Q(root));
    // The start folder is scanned without subfolders, so only a.jpg gives a row.
    QVERIFY(!w.Find<QCheckBox>("scanSubfolderBox")->isChecked());
    QCOMPARE(w.table().rowCount(), std::size_t{1});
    // Showing the window again does not scan again.
    w.main->hide();
    w.main->show();
    // No second scanFinished within 300 ms shows that only the first show scans.
    QVERIFY(!done.wait(300));
  }

  void nonUtf8NamesOpenTheRightFile() {
#ifdef _WIN32
    QSKIP("names are UTF-16 on Windows: no name is a byte sequence outside UTF-8");
#else
    test::TempDir dir;
    // The folder and file names are byte sequences that are not UTF-8; Q would not keep them, so
    // the folder goes in as an fs::path.
    const std::string folder = dir.path().string() + "/\xb6\xa9\xb5\xa5";  // GBK
    fs::create_directory(folder);
    const std::string file = folder + "/\xd5\xd5\xc6\xac.gif";
    test::WriteBytes(file, test::MakeGif(12, 34));
    // Handed over as bytes, the way a start folder arrives.
    Window w;
    w.page->SetFolder(fs::path(folder));
    QVERIFY(w.Press());
    QCOMPARE(w.table().rowCount(), std::size_t{1});
    w.main->resultList()->selectRow(0);
    // The desktop records the path it was asked to show; for the folder command it is the file
    // itself, compared byte for byte.
    w.main->OpenSelectedFolder();
    QCOMPARE(w.desktop->shown.size(), std::size_t{1});
    QCOMPARE(w.desktop->shown[0].native(), file);
    w.main->OpenSelectedFile();
    QCOMPARE(w.desktop->opened.size(), std::size_t{1});
    // Opening the file goes through a URL built from the byte path.
    QCOMPARE(w.desktop->opened[0], UrlFromPath(fs::path(file)));
#endif
  }


  void cliGivesTheSameRows() {
    test::TempDir dir;
    const std::string root = MakeOrderTree(dir.path());
    // Two names that differ in case and in digit count check that CLI and window sort rows alike.
    test::WriteBytes(root + "/small/IMG_10.gif", test::MakeGif(100, 50));
    test::WriteBytes(root + "/small/img_9.gif", test::MakeGif(100, 50));
    Window w;
    QVERIFY(w.Scan(root, true));

    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The CLI reads the window's settings folder, so units, decimals and prices agree.
    env.insert(QStringLiteral("TABULON_CONFIG_DIR"), w.settings.path());
    cli.setProcessEnvironment(env);
    // TABULON_CLI_PATH is a build-time macro naming the CLI program.
    cli.start(QStringLiteral(TABULON_CLI_PATH),
              {QStringLiteral("scan"), QStringLiteral("--subfolders"), QStringLiteral("--format"),
               QStringLiteral("json"), Q(root)});
    QVERIFY(cli.waitForFinished(20000));
    QCOMPARE(cli.exitCode(), 0);
    const QJsonObject json = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    const QJsonArray rows = json.value(QStringLiteral("rows")).toArray();
    const ResultTable& t = w.table();
    QCOMPARE(static_cast<std::size_t>(rows.size()), t.rowCount());
    // a.jpg, b.png and the two GIFs.
    QCOMPARE(t.rowCount(), std::size_t{4});
    for (std::size_t r = 0; r < t.rowCount(); ++r) {
      const QJsonArray cells = rows[static_cast<int>(r)].toArray();
      QCOMPARE(cells.size(), kResultColumnCount);
      // Every cell is compared as text, so any formatting difference between CLI and window fails
      // here.
      for (int c = 0; c < kResultColumnCount; ++c)
        QCOMPARE(cells[c].toString(), Q(t.cell(r, c)));
    }
    const QJsonObject totals = json.value(QStringLiteral("totals")).toObject();
    // Of the totals, only the amount is compared.
    QCOMPARE(totals.value(QStringLiteral("amount")).toString(), Q(t.totalAmountText()));
  }
};

QTEST_MAIN(ScanPageTest)
#include "scan_page_test.moc"
