// The customer price list dialog on its own: adding, modifying, deleting,
// export and import, and the file it leaves however it closes.
#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>

#include "core/customers/customer_file.h"
#include "core/fs/atomic_file.h"
#include "core/text/gb18030.h"
#include "gui/app/stat_app.h"
#include "gui/customers/customer_dlg.h"
#include "gui/customers/customer_list_view.h"
#include "gui/customers/customer_prompts.h"
#ifndef _WIN32
#include "support/file_size_limit.h"
#endif
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

using namespace tabulon;
using test::Find;
using test::ReadBytes;
using test::WriteBytes;

namespace {

// 张三 in GBK.
const std::string kZhangSan = "\xD5\xC5\xC8\xFD";

// Answers the file dialogs as a test tells it and records the messages.
class ScriptedPrompts : public CustomerPrompts {
 public:
  // An empty exportPath stands for a cancelled dialog. The count lets a test check whether the
  // question was asked at all.
  QString AskExportPath() override {
    ++exportAsked;
    return exportPath;
  }
  QString AskImportPath() override {
    ++importAsked;
    return importPath;
  }
  // Icons and messages are appended together, so the same index refers to the same message in both
  // lists.
  void ShowMessage(QWidget*, QMessageBox::Icon icon, const QString& text) override {
    icons.push_back(icon);
    messages.push_back(text);
  }
  // Returns the oldest message and removes it, or an empty string if there is none, so "no
  // message" compares equal to "". Icons are not removed here; tests pop or index them separately.
  QString TakeMessage() { return messages.isEmpty() ? QString() : messages.takeFirst(); }

  QString exportPath;
  QString importPath;
  int exportAsked = 0;
  int importAsked = 0;
  QStringList messages;
  QList<QMessageBox::Icon> icons;
};

// Passes the path through its narrow string form into a QString, for the prompts and for message
// checks.
QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// A dialog over CustomInfo.dat in a folder of its own, shown and active.
struct Fixture {
  // dir is declared before file, which is built from it. prompts is declared before dlg, so the
  // dialog, which holds a pointer to prompts, is destroyed first.
  test::TempDir dir;
  std::filesystem::path file = dir / "CustomInfo.dat";
  ScriptedPrompts prompts;
  std::unique_ptr<CCustomerDlg> dlg;

  // With stored bytes, CustomInfo.dat exists before the dialog opens; without them, no file
  // exists.
  explicit Fixture(const std::string* stored = nullptr) {
    if (stored) WriteBytes(file, *stored);
  }
  CCustomerDlg& Open() {
    // A second Open replaces the previous dialog, which tests use to reread the file that closing
    // wrote.
    dlg = std::make_unique<CCustomerDlg>(file, nullptr, &prompts);
    dlg->show();
    dlg->activateWindow();
    if (!QTest::qWaitForWindowActive(dlg.get())) qFatal("dialog not active");
    WaitLoaded();
    return *dlg;
  }
  // The list is read on a worker at opening and after an import.
  void WaitLoaded() {
    // qFatal after 60 s stops the run instead of testing a half-read list.
    if (!QTest::qWaitFor([this] { return !dlg->IsLoading(); }, 60000)) qFatal("the list was never read");
  }
  QTableView* list() { return Find<QTableView>(*dlg, "customerList"); }
  int RowCount() { return list()->model()->rowCount(); }
  QLineEdit* name() { return Find<QLineEdit>(*dlg, "nameEdit"); }
  QLineEdit* price() { return Find<QLineEdit>(*dlg, "priceEdit"); }

  // Types into a box as a user does: click, select all, delete, type; Chinese
  // comes as the commit of an input method.
  void Type(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    for (QChar c : text) {
      // ASCII goes as key presses. Other characters are committed the way an input method sends
      // them, because they cannot be typed as single keys here.
      if (c.unicode() < 0x80) {
        QTest::keyClicks(box, QString(c));
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(box, &commit);
      }
    }
    // Stops the run if a box rejected or changed a keystroke, because every later comparison would
    // then be testing the wrong input.
    if (box->text() != text) qFatal("typing did not give the text");
  }
  void Click(const char* button) {
    QTest::mouseClick(Find<QPushButton>(*dlg, button), Qt::LeftButton);
    // Waits after every click, because an import reads the list again on the worker.
    WaitLoaded();
  }
  void Add(const QString& n, const QString& p) {
    Type(name(), n);
    Type(price(), p);
    Click("addButton");
  }
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTableView* l = list();
    // Clicks the centre of the name column (column 1) inside the viewport. Qt::ControlModifier
    // adds a row to the selection.
    const QRect rect = l->visualRect(l->model()->index(row, 1));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, modifiers, rect.center());
  }
  // A row as "number|name|price".
  QString Row(int r) {
    const QAbstractItemModel* m = list()->model();
    const auto text = [m, r](int c) { return m->index(r, c).data().toString(); };
    return text(0) + u'|' + text(1) + u'|' + text(2);
  }
  QStringList Rows() {
    QStringList rows;
    for (int r = 0; r < RowCount(); ++r) rows << Row(r);
    return rows;
  }
};

}  // namespace

class CustomerDlgTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { CStatApp::PrepareProcess(); }

  // Opening with no stored file must show an empty list and no message.
  void windowTexts() {
    Fixture f;
    CCustomerDlg& dlg = f.Open();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("添加客户"));
    QStringList labels;
    for (QLabel* l : dlg.findChildren<QLabel*>()) labels << l->text();
    QCOMPARE(labels, (QStringList{QStringLiteral("客户名称"), QStringLiteral("单价"), QStringLiteral("元/㎡")}));
    const std::pair<const char*, const char*> buttons[] = {{"addButton", "添加"}, {"modifyButton", "修改"},
                                                           {"deleteButton", "删除"}, {"exportButton", "导出"},
                                                           {"importButton", "导入"}};
    for (auto [object, text] : buttons) {
      QPushButton* b = Find<QPushButton>(dlg, object);
      QCOMPARE(b->text(), QString::fromUtf8(text));
      QVERIFY(b->isEnabled());
      QVERIFY(b->isVisible());
      // The text is not clipped.
      QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()) + 8, object);
    }
    QTableView* list = f.list();
    const int widths[3] = {50, 200, 200};
    const char* titles[3] = {"序号", "客户名称", "默认单价(元/㎡)"};
    QCOMPARE(list->model()->columnCount(), 3);
    for (int c = 0; c < 3; ++c) {
      QCOMPARE(list->model()->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(titles[c]));
      QCOMPARE(list->columnWidth(c), widths[c]);
    }
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(list->showGrid());
    // 450 is the sum of the three column widths, 50 + 200 + 200.
    QVERIFY(list->viewport()->width() >= 450);
    QCOMPARE(f.RowCount(), 0);  // no file: an empty list, no message
    QVERIFY(f.prompts.messages.isEmpty());
    if (qEnvironmentVariableIsSet("TABULON_SCREENSHOT_DIR")) {
      f.Add(QStringLiteral("张三"), QStringLiteral("12.5"));
      f.Add(QStringLiteral("李四图文快印"), QStringLiteral("30"));
      dlg.grab().save(qEnvironmentVariable("TABULON_SCREENSHOT_DIR") + QStringLiteral("/customer_dlg.png"));
    }
  }

  void savesHoweverItCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter in the name box") << QStringLiteral("enter");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("close box") << QStringLiteral("close");
  }
  // Whether the dialog is closed with Enter, Escape or the close box, it saves. Until then,
  // nothing is on disk.
  void savesHoweverItCloses() {
    QFETCH(QString, how);
    Fixture f;
    CCustomerDlg& dlg = f.Open();
    f.Add(QStringLiteral("张三"), QStringLiteral("12.5"));
    QCOMPARE(f.Rows(), QStringList{QStringLiteral("1|张三|12.50")});
    QCOMPARE(f.name()->text(), QStringLiteral("张三"));  // the boxes keep their texts
    QCOMPARE(f.price()->text(), QStringLiteral("12.5"));
    QVERIFY(!std::filesystem::exists(f.file));  // written on closing only
    if (how == QStringLiteral("enter")) {
      QTest::keyClick(f.name(), Qt::Key_Return);
    } else if (how == QStringLiteral("escape")) {
      QTest::keyClick(f.list(), Qt::Key_Escape);
    } else {
      QVERIFY(dlg.close());
    }
    QVERIFY(!dlg.isVisible());
    // Each row is stored as two CRLF lines, the name in GBK and the price with two decimals:
    // "12.5" becomes "12.50".
    QCOMPARE(ReadBytes(f.file), kZhangSan + "\r\n12.50\r\n");
    QVERIFY(f.prompts.messages.isEmpty());
  }

  // Return on a focused button clicks that button: the row is added and the dialog stays open.
  void enterOnAButtonClicksIt() {
    Fixture f;
    CCustomerDlg& dlg = f.Open();
    f.Type(f.name(), QStringLiteral("A"));
    f.Type(f.price(), QStringLiteral("1"));
    QPushButton* add = Find<QPushButton>(dlg, "addButton");
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    QCOMPARE(f.Rows(), QStringList{QStringLiteral("1|A|1.00")});
  }

  void addRefusesAndAccepts() {
    Fixture f;
    f.Open();
    // Each step is one Add. Message holds the expected prompt (empty if none), and row holds the
    // row that appears (null if none).
    const struct {
      const char* name;
      const char* price;
      const char* message;  // empty when the row is added
      const char* row;
    } steps[] = {
        {"", "10", "客户名不能为空。", nullptr},
        {"A", "", "单价不能为空。", nullptr},
        {"A", "10", "", "1|A|10.00"},
        {"A", "20", "已有重复的客户名称，请修改后再添加。", nullptr},
        {"A ", "20", "", "2|A |20.00"},
        {"a", "abc", "", "3|a|0.00"},
        {" 张三", "7.5元", "", "4| 张三|7.50"},
        {"全角", "１２.５", "", "5|全角|12.50"},  // as a Chinese input method types it
    };
    QStringList rows;
    for (const auto& s : steps) {
      f.Add(QString::fromUtf8(s.name), QString::fromUtf8(s.price));
      const QString message = f.prompts.TakeMessage();
      QCOMPARE(message, QString::fromUtf8(s.message));
      // Refusals carry no icon.
      if (!message.isEmpty()) QCOMPARE(f.prompts.icons.takeFirst(), QMessageBox::NoIcon);
      if (s.row) rows << QString::fromUtf8(s.row);
      // Rows accumulate, and the whole list is checked after every step.
      QCOMPARE(f.Rows(), rows);
    }
  }

  void clickFillsBoxesAndModifyChangesTheFirstSelectedRow() {
    const std::string stored = "A\r\n1\r\nB\r\n2\r\nC\r\n3\r\n";
    Fixture f(&stored);
    f.Open();
    f.Click("modifyButton");
    // Modify with no row selected only shows this message.
    QCOMPARE(f.prompts.TakeMessage(), QStringLiteral("没有选中要修改的记录！"));

    f.ClickRow(1);
    QCOMPARE(f.name()->text(), QStringLiteral("B"));
    QCOMPARE(f.price()->text(), QStringLiteral("2"));
    // A Ctrl-click selects a second row and also fills the boxes from it (C). Modify then changes
    // the first selected row, B, not C.
    f.ClickRow(2, Qt::ControlModifier);  // two rows selected; the click filled C's texts
    QCOMPARE(f.name()->text(), QStringLiteral("C"));
    f.Type(f.name(), QStringLiteral("B2"));
    f.Type(f.price(), QStringLiteral("letters"));
    f.Click("modifyButton");
    // Rows that were not changed keep their price text as stored ("1", "3"). A price of letters
    // becomes 0.00.
    QCOMPARE(f.Rows(), (QStringList{QStringLiteral("1|A|1"), QStringLiteral("2|B2|0.00"), QStringLiteral("3|C|3")}));
    // Modify takes the name as typed, an empty one and a duplicate included.
    f.Type(f.name(), QString());
    f.Type(f.price(), QStringLiteral("4.567"));
    f.Click("modifyButton");
    // Modify accepts an empty name without a message, and rounds 4.567 to 4.57.
    QCOMPARE(f.Rows().at(1), QStringLiteral("2||4.57"));
    QVERIFY(f.prompts.messages.isEmpty());
  }

  void deleteKeepsNumbersUntilTheNextOpening() {
    const std::string stored = "A\r\n1\r\nB\r\n2\r\nC\r\n3\r\n";
    Fixture f(&stored);
    CCustomerDlg& dlg = f.Open();
    f.list()->clearSelection();
    f.Click("deleteButton");  // nothing selected: nothing happens
    QCOMPARE(f.Rows().size(), 3);
    f.ClickRow(1);
    f.Click("deleteButton");
    // Deleting B does not renumber: C keeps its number 3.
    QCOMPARE(f.Rows(), (QStringList{QStringLiteral("1|A|1"), QStringLiteral("3|C|3")}));
    f.Add(QStringLiteral("D"), QStringLiteral("4"));
    // The added row is also numbered 3, the same as C, until the list is read again.
    QCOMPARE(f.Rows().last(), QStringLiteral("3|D|4.00"));
    QVERIFY(dlg.close());
    // Only the new row is written with two decimals; A and C keep their stored texts.
    QCOMPARE(ReadBytes(f.file), "A\r\n1\r\nC\r\n3\r\nD\r\n4.00\r\n");
    f.Open();
    // Reading the file again numbers the rows 1 to 3.
    QCOMPARE(f.Rows(), (QStringList{QStringLiteral("1|A|1"), QStringLiteral("2|C|3"), QStringLiteral("3|D|4.00")}));
  }

  void exportCopiesTheStoredFile() {
    Fixture f;
    f.Open();
    const auto target = f.dir / "客户信息导出.bak";
    f.prompts.exportPath = Q(target);
    f.Click("exportButton");
    // With an empty list, export refuses before asking for a path.
    QCOMPARE(f.prompts.TakeMessage(), QStringLiteral("没有导出的数据。"));
    QCOMPARE(f.prompts.exportAsked, 0);
    // Rows added but never saved: there is no stored file to copy.
    f.Add(QStringLiteral("A"), QStringLiteral("1"));
    f.Click("exportButton");
    // The added row is not on disk yet, so there is nothing to copy and the export fails. The
    // target is not created.
    QCOMPARE(f.prompts.TakeMessage(), QStringLiteral("导出失败！稍后再试。"));
    QVERIFY(!std::filesystem::exists(target));
    QVERIFY(f.dlg->close());

    // The copy is the file as stored, without the edits of the open dialog.
    const std::string saved = ReadBytes(f.file);
    f.Open();
    f.Add(QStringLiteral("B"), QStringLiteral("2"));
    // An empty path means a cancelled export, which shows no message.
    f.prompts.exportPath.clear();  // cancelled
    f.Click("exportButton");
    QVERIFY(f.prompts.messages.isEmpty());
    f.prompts.exportPath = Q(target);
    f.Click("exportButton");
    QCOMPARE(f.prompts.TakeMessage(), QStringLiteral("导出成功！"));
    // The export holds the bytes saved before B was added, not the open dialog's list.
    QCOMPARE(ReadBytes(target), saved);
    QCOMPARE(saved, "A\r\n1.00\r\n");
  }

  void importReplacesTheListAndReloads() {
    const std::string stored = "A\r\n1\r\n";
    Fixture f(&stored);
    CCustomerDlg& dlg = f.Open();
    f.Add(QStringLiteral("lost"), QStringLiteral("9"));
    const auto bak = f.dir / "import.bak";
    // The import file ends its lines with \r\r\n, and the second price is not a number. Both are
    // accepted as they are.
    const std::string imported = kZhangSan + "\r\r\n12.50\r\r\nB\r\nnot checked\r\n";
    WriteBytes(bak, imported);

    f.prompts.importPath.clear();  // cancelled
    f.Click("importButton");
    QCOMPARE(f.prompts.importAsked, 1);
    QVERIFY(f.prompts.messages.isEmpty());

    f.prompts.importPath = Q(bak);
    f.Click("importButton");
    QCOMPARE(f.prompts.TakeMessage(), QStringLiteral("导入成功！"));
    // The unsaved row "lost" is gone, and the list shows the imported rows numbered from 1.
    QCOMPARE(f.Rows(), (QStringList{QStringLiteral("1|张三|12.50"), QStringLiteral("2|B|not checked")}));
    QCOMPARE(ReadBytes(f.file), imported);  // copied byte for byte
    QVERIFY(dlg.close());
    // An import counts as a change, so closing rewrites the file with plain CRLF line ends.
    QCOMPARE(ReadBytes(f.file), kZhangSan + "\r\n12.50\r\nB\r\nnot checked\r\n");
  }

  void importRefusesWithoutTouchingTheList_data() {
    QTest::addColumn<QString>("source");  // "self" for the stored file itself
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("the stored file itself") << QStringLiteral("self") << QByteArray()
                                            << QStringLiteral("导入失败！稍后再试。");
    QTest::newRow("missing file") << QStringLiteral("gone.bak") << QByteArray()
                                  << QStringLiteral("导入失败！稍后再试。");
    // The length of 11 is given explicitly because the bytes contain NULs, which would otherwise
    // end the literal early.
    QTest::newRow("binary") << QStringLiteral("picture.bak") << QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11)
                            << QStringLiteral("导入失败！");
  }
  // Each refused import must leave the stored bytes, the shown rows and the unsaved row B
  // untouched.
  void importRefusesWithoutTouchingTheList() {
    QFETCH(QString, source);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const std::string stored = "A\r\r\n1\r\r\n";
    Fixture f(&stored);
    CCustomerDlg& dlg = f.Open();
    f.Add(QStringLiteral("B"), QStringLiteral("2"));
    if (source == QStringLiteral("self")) {
      f.prompts.importPath = Q(f.file);
    } else {
      f.prompts.importPath = Q(f.dir / source.toStdString());
      if (!bytes.isEmpty()) WriteBytes(f.dir / source.toStdString(), bytes.toStdString());
    }
    f.Click("importButton");
    const QString shown = f.prompts.TakeMessage();
    // Only the start of the message is fixed; a binary file's message must also name the file and
    // carry a warning icon.
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    if (!bytes.isEmpty()) {
      QVERIFY2(shown.contains(source), qPrintable(shown));  // names the file
      QCOMPARE(f.prompts.icons.last(), QMessageBox::Warning);
    }
    QCOMPARE(ReadBytes(f.file), stored);
    QCOMPARE(f.Rows(), (QStringList{QStringLiteral("1|A|1"), QStringLiteral("2|B|2.00")}));
    QVERIFY(dlg.close());
  }

  void failedSaveIsReportedAndKeepsTheOldFile() {
#ifdef _WIN32
    QSKIP("the full disk is made with a POSIX file size limit");
#else
    std::string stored;
    // 400 rows of about 19 bytes each make the file much larger than the 4096-byte limit below, so
    // writing a full list must fail.
    for (int i = 0; i < 400; ++i) stored += "customer " + std::to_string(i) + "\r\n12.50\r\n";
    Fixture f(&stored);
    CCustomerDlg& dlg = f.Open();
    f.Add(QStringLiteral("new"), QStringLiteral("1"));
    {
      // The limit applies only inside this block, so the read after it is not capped.
      test::FileSizeLimit limit(4096);
      QVERIFY(limit.ok());
      QVERIFY(dlg.close());
    }
    QVERIFY(!dlg.isVisible());
    QCOMPARE(f.prompts.messages.size(), 1);
    const QString shown = f.prompts.messages.first();
    QVERIFY2(shown.contains(Q(f.file)), qPrintable(shown));
    // The message names the file and the system's text for EFBIG, the error for exceeding the size
    // limit.
    QVERIFY2(shown.contains(QString::fromStdString(ErrnoText(EFBIG))), qPrintable(shown));
    QCOMPARE(f.prompts.icons.first(), QMessageBox::Warning);
    // The failed save left the previous bytes in place.
    QCOMPARE(ReadBytes(f.file), stored);
#endif
  }

  // A list that cannot be read (too large to be one, a FIFO in its place) is
  // said so when the dialog shows, and never replaced, edited or not.
  void storedFileThatCannotBeReadIsSaidAndNeverReplaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("edit");
#ifdef _WIN32
    const char* const kinds[] = {"oversized"};  // no FIFOs
#else
    const char* const kinds[] = {"oversized", "fifo"};
#endif
    for (const char* kind : kinds) {
      QTest::newRow(qPrintable(QStringLiteral("%1, unedited").arg(QLatin1String(kind)))) << QString::fromLatin1(kind) << false;
      QTest::newRow(qPrintable(QStringLiteral("%1, edited").arg(QLatin1String(kind)))) << QString::fromLatin1(kind) << true;
    }
  }
  void storedFileThatCannotBeReadIsSaidAndNeverReplaced() {
    QFETCH(QString, kind);
    QFETCH(bool, edit);
    // 10 bytes more than kMaxCustomerFileBytes makes the file too large to be read as a list.
    const std::string stored(kMaxCustomerFileBytes + 10, 'x');
    Fixture f(kind == QStringLiteral("oversized") ? &stored : nullptr);
#ifndef _WIN32
    // A FIFO with no writer stands in the file's place, so a read would block.
    if (kind == QStringLiteral("fifo")) QCOMPARE(::mkfifo(f.file.c_str(), 0600), 0);
#endif
    CCustomerDlg& dlg = f.Open();
    QCOMPARE(f.RowCount(), 0);
    // The message may arrive after the dialog shows, so the test waits up to 5 s for it.
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts.messages.size(), 1, 5000);
    const QString said = f.prompts.TakeMessage();
    QVERIFY2(said.startsWith(QStringLiteral("客户列表无法读取")) && said.contains(Q(f.file)), qPrintable(said));
    QCOMPARE(f.prompts.icons.first(), QMessageBox::Warning);
    if (edit) f.Add(QStringLiteral("New"), QStringLiteral("1"));
    QVERIFY(dlg.close());
    // Only an edited list reports on closing that it was not saved.
    if (edit) QVERIFY(f.prompts.TakeMessage().startsWith(QStringLiteral("客户列表没有保存！")));
    QVERIFY(f.prompts.messages.isEmpty());
    if (kind == QStringLiteral("fifo")) {
      // The FIFO is still a FIFO, and the oversized file still has its length, so neither was
      // replaced.
      QVERIFY(std::filesystem::is_fifo(f.file));
    } else {
      QCOMPARE(std::filesystem::file_size(f.file), stored.size());
    }
  }

  // Opening and closing leaves rows nobody changed byte for byte, bytes that
  // are not GB18030 included; a changed cell is written from its text.
  void unchangedRowsKeepTheirBytes() {
    const std::string stored = std::string("\x80\r\n1.00\r\n\xFF Foto\r\n\x81\r\n") + kZhangSan + "\r\n3\r\n";
    Fixture f(&stored);
    f.Open();
    QVERIFY(f.dlg->close());
    // Opening and closing with no change writes nothing, so even bytes that are not GB18030 stay
    // exactly as they were.
    QCOMPARE(ReadBytes(f.file), stored);
    f.Open();
    // Row 2 is the third customer; only its price line is rewritten, as 4.00.
    f.ClickRow(2);
    f.Type(f.price(), QStringLiteral("4"));
    f.Click("modifyButton");
    QVERIFY(f.dlg->close());
    QCOMPARE(ReadBytes(f.file), std::string("\x80\r\n1.00\r\n\xFF Foto\r\n\x81\r\n") + kZhangSan + "\r\n4.00\r\n");
  }

  // Closing leaves the stored file as it is, line ends included, unless a row
  // was added, changed or deleted, or a list imported.
  void closingWritesOnlyAfterAChange_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QByteArray>("left");
    // The \r\r\n line ends show whether the file was rewritten: any write uses plain CRLF.
    const QByteArray stored("A\r\r\n1\r\r\nB\r\r\n2.00\r\r\n");
    QTest::newRow("nothing done") << QString() << stored;
    // Clicking a row and modifying it without changing a text does not count as a change.
    QTest::newRow("modify to the same texts") << QStringLiteral("same") << stored;
    QTest::newRow("delete with nothing selected") << QStringLiteral("delete none") << stored;
    QTest::newRow("add refused as a duplicate") << QStringLiteral("duplicate") << stored;
    // After a real change the whole file is rewritten. A's stored "1" keeps its text, and B's new
    // price is written as 3.00.
    QTest::newRow("modify") << QStringLiteral("modify") << QByteArray("A\r\n1\r\nB\r\n3.00\r\n");
    QTest::newRow("delete") << QStringLiteral("delete") << QByteArray("B\r\n2.00\r\n");
  }
  void closingWritesOnlyAfterAChange() {
    QFETCH(QString, step);
    QFETCH(QByteArray, left);
    const std::string stored = "A\r\r\n1\r\r\nB\r\r\n2.00\r\r\n";
    Fixture f(&stored);
    f.Open();
    if (step == QStringLiteral("same")) {
      f.ClickRow(1);
      f.Click("modifyButton");
    } else if (step == QStringLiteral("delete none")) {
      f.list()->clearSelection();
      f.Click("deleteButton");
    } else if (step == QStringLiteral("duplicate")) {
      f.Add(QStringLiteral("A"), QStringLiteral("5"));
      QCOMPARE(f.prompts.TakeMessage(), QStringLiteral("已有重复的客户名称，请修改后再添加。"));
    } else if (step == QStringLiteral("modify")) {
      f.ClickRow(1);
      f.Type(f.price(), QStringLiteral("3"));
      f.Click("modifyButton");
    } else if (step == QStringLiteral("delete")) {
      f.ClickRow(0);
      f.Click("deleteButton");
    }
    QVERIFY(f.dlg->close());
    QCOMPARE(QByteArray::fromStdString(ReadBytes(f.file)), left);
    QVERIFY(f.prompts.messages.isEmpty());
  }

  // A long list is read on a worker: the dialog shows at once saying so, with
  // its commands off, the window answers meanwhile, and then every row is there.
  void longListIsReadWhileTheWindowAnswers() {
    constexpr int kCustomers = 200000;
    // Names run from 客户000000 to 客户199999. Prices are i % 900 + 100, which lies between 100 and
    // 999; for example, i = 1234 gives 434.
    const auto name = [](int i) { return QStringLiteral("客户%1").arg(i, 6, 10, QLatin1Char('0')); };
    QString text;
    for (int i = 0; i < kCustomers; ++i) text += name(i) + QStringLiteral("\r\n%1\r\n").arg(i % 900 + 100);
    const std::string stored = Utf8ToGb18030(text.toStdString());
    Fixture f(&stored);
    // The dialog is built directly instead of through Open, so its state can be checked before the
    // event loop has delivered any rows.
    f.dlg = std::make_unique<CCustomerDlg>(f.file, nullptr, &f.prompts);
    CCustomerDlg& dlg = *f.dlg;
    QSignalSpy loaded(&dlg, &CCustomerDlg::listLoaded);
    // The rows come through the event loop, which has not run yet.
    QVERIFY(dlg.IsLoading());
    QVERIFY(Find<CustomerListView>(dlg, "customerList")->isLoading());
    QCOMPARE(f.RowCount(), 0);
    const char* commands[] = {"addButton", "modifyButton", "deleteButton", "exportButton", "importButton"};
    // Every command button is disabled while the list is being read.
    for (const char* command : commands) QVERIFY2(!Find<QPushButton>(dlg, command)->isEnabled(), command);
    int firedWhileLoading = 0;
    QTimer tick;
    // A zero interval fires on every pass of the event loop, so counting ticks during loading
    // shows that the window kept handling events.
    tick.setInterval(0);
    connect(&tick, &QTimer::timeout, [&] { firedWhileLoading += dlg.IsLoading() ? 1 : 0; });
    tick.start();
    dlg.show();
    const QString screenshots = qEnvironmentVariable("TABULON_SCREENSHOT_DIR");
    if (!screenshots.isEmpty() && QTest::qWaitForWindowExposed(&dlg) && dlg.IsLoading())
      dlg.grab().save(screenshots + QStringLiteral("/customer_dlg_loading.png"));
    // Waits up to 120 s for the list-loaded signal.
    QVERIFY(loaded.wait(120000));
    tick.stop();
    if (!screenshots.isEmpty()) dlg.grab().save(screenshots + QStringLiteral("/customer_dlg_long_list.png"));
    QVERIFY(firedWhileLoading > 0);
    QVERIFY(!dlg.IsLoading());
    QVERIFY(!Find<CustomerListView>(dlg, "customerList")->isLoading());
    for (const char* command : commands) QVERIFY2(Find<QPushButton>(dlg, command)->isEnabled(), command);
    QCOMPARE(f.RowCount(), kCustomers);
    for (int i : {0, 1, kCustomers / 2, kCustomers - 1})
      QCOMPARE(f.Row(i), QStringLiteral("%1|%2|%3").arg(i + 1).arg(name(i)).arg(i % 900 + 100));
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    f.Add(QStringLiteral("new"), QStringLiteral("1"));
    QCOMPARE(f.Row(kCustomers), QStringLiteral("%1|new|1.00").arg(kCustomers + 1));
    QVERIFY(dlg.close());
    // The 200 000 unchanged rows keep their bytes, and only the new row is appended.
    QCOMPARE(ReadBytes(f.file), stored + "new\r\n1.00\r\n");
  }

  // Control characters pasted into a name are stored as blanks, so that the
  // program's own export takes the file; an export refused says why.
  void controlCharactersAreStoredAsBlanksAndARefusalSaysWhy() {
    Fixture f;
    f.Open();
    // setText puts the control characters in directly, the way a paste would, bypassing typing.
    // ESC and BEL each become a blank.
    f.name()->setText(QStringLiteral("Foto\x1B[1m Studio\a"));
    f.price()->setText(QStringLiteral("3"));
    f.Click("addButton");
    f.ClickRow(0);
    f.name()->setText(QStringLiteral("Foto\x1B[2m"));
    f.Click("modifyButton");
    f.name()->setText(QStringLiteral("Bell\a"));
    f.Click("addButton");
    // Modify replaced the first name. The second add keeps the price box's 3, so "Bell" is stored
    // as 3.00.
    QCOMPARE(f.Rows(), (QStringList{QStringLiteral("1|Foto [2m|3.00"), QStringLiteral("2|Bell |3.00")}));
    QVERIFY(f.dlg->close());
    QCOMPARE(ReadBytes(f.file), "Foto [2m\r\n3.00\r\nBell \r\n3.00\r\n");
    f.Open();
    f.prompts.exportPath = Q(f.dir / "out.bak");
    // A file holding only blanks is accepted by the export.
    f.Click("exportButton");
    QCOMPARE(f.prompts.TakeMessage(), QStringLiteral("导出成功！"));
    QVERIFY(f.dlg->close());

    // A file an older version stored with an ESC in it: the refusal names the
    // file and the reason.
    WriteBytes(f.file, "Foto\x1B\r\n3.00\r\n");
    f.Open();
    f.Click("exportButton");
    const QString shown = f.prompts.TakeMessage();
    // A stored ESC makes the export refuse. The message names the file and gives the reason.
    QVERIFY2(shown.startsWith(QStringLiteral("导出失败！")) && shown.contains(Q(f.file)) &&
                 shown.contains(QStringLiteral("二进制")),
             qPrintable(shown));
    QCOMPARE(f.prompts.icons.last(), QMessageBox::Warning);
    QVERIFY(f.dlg->close());
  }

  // A FIFO without a reader as the export target fails at once with the
  // message instead of hanging the window.
  void exportToAFifoWithoutReaderFails() {
#ifdef _WIN32
    QSKIP("FIFOs are POSIX");
#else
    const std::string stored = "A\r\n1.00\r\n";
    Fixture f(&stored);
    f.Open();
    const auto fifo = f.dir / "pipe.bak";
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    f.prompts.exportPath = Q(fifo);
    f.Click("exportButton");
    // Exporting to a FIFO that has no reader fails at once with the retry message, instead of
    // blocking.
    QCOMPARE(f.prompts.TakeMessage(), QStringLiteral("导出失败！稍后再试。"));
    // The FIFO is left in place, not replaced by a regular file.
    QVERIFY(std::filesystem::is_fifo(fifo));
    QVERIFY(f.dlg->close());
#endif
  }
};

// Creates the application and runs every private slot above in order, each data function feeding
// its test.
QTEST_MAIN(CustomerDlgTest)
#include "customer_dlg_test.moc"
