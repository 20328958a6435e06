// The file dialogs of the program, opened the way the program opens them: their
// columns are Chinese and wide enough for their texts.

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <functional>

#include "gui/app/stat_app.h"
#include "gui/controls/file_dialog_columns.h"
#include "gui/customers/customer_prompts.h"
#include "gui/export/export_prompts.h"
#include "gui/pages/scan_page_dlg.h"
#include "gui/state/main_state.h"
#include "support/gui_fixture.h"

using namespace tabulon;

namespace {

using Opener = std::function<void(const QString& folder)>;

// Holds what Inspect reads from a dialog, so the test body can compare it after the dialog is
// closed. headers are the titles of the first four columns; the folder and file fields are the
// texts of the size, type and date cells of the subfolder row and of the listed file.
struct Seen {
  QStringList headers;
  QString folderType, folderSize;
  QString fileType, fileSize, fileDate;
  QStringList cut;      // columns whose texts do not fit
  QStringList english;  // words on labels and buttons
};

// The row of that name below the view's root, or an invalid index.
QModelIndex RowNamed(QTreeView* view, const QString& name) {
  // Looks only at the direct children of the view's root, in column 0, and returns the first
  // match. While the model has not listed the row yet, the result is invalid, and Inspect's wait
  // relies on that.
  QAbstractItemModel* m = view->model();
  for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
    QModelIndex i = m->index(r, 0, view->rootIndex());
    if (i.data().toString() == name) return i;
  }
  return {};
}

// Points the dialog at the folder and switches to the detail view, then waits for the model to
// list the rows. It reads the header and cell texts, and only then shows the dialog so that the
// columns have real widths to measure. An empty fileName stands for a folder picker, and the file
// fields stay empty. A failing QVERIFY returns from Inspect early, which leaves seen partly filled
// and makes the later comparisons fail.
void Inspect(QFileDialog* d, const QString& folder, const QString& fileName, Seen& seen) {
  const bool withFiles = !fileName.isEmpty();
  d->setDirectory(folder);
  d->setViewMode(QFileDialog::Detail);
  auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
  QVERIFY(view);
  // The model lists the folder asynchronously. The loop polls for up to 10 seconds until the
  // subfolder, and the file when one is named, appear below the root.
  QTRY_VERIFY_WITH_TIMEOUT(RowNamed(view, QStringLiteral("照片")).isValid() &&
                               (!withFiles || RowNamed(view, fileName).isValid()),
                           10000);
  QAbstractItemModel* m = view->model();
  // Columns 0 to 3 are name, size, type and modification date, the order the test body compares
  // against.
  for (int c = 0; c < 4; ++c) seen.headers << m->headerData(c, Qt::Horizontal).toString();
  const QModelIndex sub = RowNamed(view, QStringLiteral("照片"));
  seen.folderSize = sub.siblingAtColumn(1).data().toString();
  seen.folderType = sub.siblingAtColumn(2).data().toString();
  if (withFiles) {
    const QModelIndex file = RowNamed(view, fileName);
    seen.fileSize = file.siblingAtColumn(1).data().toString();
    seen.fileType = file.siblingAtColumn(2).data().toString();
    seen.fileDate = file.siblingAtColumn(3).data().toString();
  }
  d->show();
  QVERIFY(QTest::qWaitForWindowExposed(d));
  // Column 0 is not measured. A column counts as cut when its section is narrower than its widest
  // content: a size section 60 wide with a hint of 72 adds that column's title to cut.
  for (int c = 1; c < 4; ++c) {
    const int needed = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c);
    if (view->header()->sectionSize(c) < needed) seen.cut << seen.headers.value(c);
  }
  // Three or more Latin letters in a row. A two-letter unit such as KB in a label does not count
  // as English.
  const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
  for (QLabel* label : d->findChildren<QLabel*>())
    if (label->isVisible() && word.match(label->text()).hasMatch()) seen.english << label->text();
  for (QAbstractButton* button : d->findChildren<QAbstractButton*>())
    if (button->isVisible() && word.match(button->text()).hasMatch()) seen.english << button->text();
}

}  // namespace

// Lets QTest::addColumn<Opener> carry the std::function through the test data.
Q_DECLARE_METATYPE(Opener)

class FileDialogTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    CStatApp::PrepareProcess();
    // Without Qt's own translation, the dialog's built-in labels and buttons stay English, and the
    // english list would catch them.
    QVERIFY(CStatApp::InstallQtTranslation(*QCoreApplication::instance()));
  }

  // Sizes of 1024 bytes and up are shown with two decimals in base-1024 units. 3000000 / 1048576 =
  // 2.861, which gives "2.86 MB". Below 1024 the byte count is shown whole with 字节.
  void fileSizeTexts_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << qint64{0} << "0 字节";
    QTest::newRow("below a kilobyte") << qint64{1023} << "1023 字节";
    QTest::newRow("a kilobyte") << qint64{1024} << "1.00 KB";
    QTest::newRow("megabytes") << qint64{3000000} << "2.86 MB";
    QTest::newRow("gigabytes") << qint64{5} * 1024 * 1024 * 1024 << "5.00 GB";
  }
  void fileSizeTexts() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(FileSizeText(bytes), text);
  }

  void columnsAreChineseAndWideEnough_data() {
    QTest::addColumn<QString>("fileName");  // a file the dialog lists; none for a folder picker
    QTest::addColumn<QString>("fileType");
    QTest::addColumn<Opener>("open");
    // Sets the scan page's folder edit first, so that the picker opened by BrowseForFolder starts
    // from the test folder. The MainState gets its own temporary settings folder.
    QTest::newRow("scan page's folder picker") << QString() << QString() << Opener([](const QString& folder) {
      QTemporaryDir settings;
      MainState s(test::ToPath(settings));
      CScanPageDlg page(s);
      page.findChild<QLineEdit*>(QStringLiteral("scanFolderEdit"))->setText(folder);
      page.BrowseForFolder();
    });
    QTest::newRow("text export") << "清单.txt" << "TXT 文件" << Opener([](const QString& folder) {
      SystemExportPrompts().AskSavePath(nullptr, ExportKind::Text, folder);
    });
    QTest::newRow("workbook export") << "清单.xlsx" << "XLSX 文件" << Opener([](const QString& folder) {
      SystemExportPrompts().AskSavePath(nullptr, ExportKind::Excel, folder);
    });
    // The customer prompts take no folder. Inspect moves the dialog to the test folder itself once
    // it shows.
    QTest::newRow("customer list export") << "客户.bak" << "BAK 文件" << Opener([](const QString&) {
      SystemCustomerPrompts().AskExportPath();
    });
    QTest::newRow("customer list import") << "客户.bak" << "BAK 文件" << Opener([](const QString&) {
      SystemCustomerPrompts().AskImportPath();
    });
  }
  // Builds a folder holding a subfolder and a 3000000-byte file, then registers a handler for the
  // modal file dialog. The handler inspects the dialog, optionally saves a screenshot, and rejects
  // it. Rejecting ends the modal loop, so open(), which blocks while the dialog runs, returns, and
  // the test compares what was seen.
  void columnsAreChineseAndWideEnough() {
    TABULON_SKIP_ON_WINDOWS("the Windows version shows the system's own file dialog");
    QFETCH(QString, fileName);
    QFETCH(QString, fileType);
    QFETCH(Opener, open);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("照片")));
    {
      // The folder always gets a file. With no name given, as for the folder picker, it is a.bak.
      QFile f(dir.filePath(fileName.isEmpty() ? QStringLiteral("a.bak") : fileName));
      QVERIFY(f.open(QIODevice::WriteOnly));
      // 3000000 bytes is what the test body expects to read back as "2.86 MB".
      f.write(QByteArray(3000000, 'x'));
    }
    Seen seen;
    bool shown = false;
    test::WhenModalShows<QFileDialog>([&](QFileDialog* d) {
      shown = true;
      Inspect(d, dir.path(), fileName, seen);
      if (!qEnvironmentVariableIsEmpty("TABULON_SHOTS"))
        d->grab().save(qEnvironmentVariable("TABULON_SHOTS") + QStringLiteral("/%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
      d->reject();
    });
    open(dir.path());
    QVERIFY(shown);
    QCOMPARE(seen.headers, QStringList({QStringLiteral("名称"), QStringLiteral("大小"), QStringLiteral("类型"),
                                        QStringLiteral("修改日期")}));
    QCOMPARE(seen.folderType, QStringLiteral("文件夹"));
    // A folder's size cell is empty.
    QCOMPARE(seen.folderSize, QString());
    if (!fileName.isEmpty()) {
      QCOMPARE(seen.fileSize, QStringLiteral("2.86 MB"));
      QCOMPARE(seen.fileType, fileType);
      // The date must read as year/month/day hour:minute, padded to four and two digits.
      QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}$")).match(seen.fileDate).hasMatch(),
               qPrintable(seen.fileDate));
    }
    QVERIFY2(seen.cut.isEmpty(), qPrintable(seen.cut.join(QLatin1Char(','))));
    QVERIFY2(seen.english.isEmpty(), qPrintable(seen.english.join(QLatin1Char(','))));
  }
};

QTEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
