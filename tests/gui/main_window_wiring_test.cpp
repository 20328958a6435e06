// The pages and commands the main window wires to its state: the browse page's
// rows and its thumbnail switch, the calculator tab, the customer dialog behind
// the selector's last item, and printing; and what a running scan holds off.
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "core/settings/app_settings.h"
#include "core/table/result_columns.h"
#include "core/text/gb18030.h"
#include "gui/app/stat_app.h"
#include "gui/controls/link_label.h"
#include "gui/customers/customer_dlg.h"
#include "gui/customers/customer_prompts.h"
#include "gui/mainwnd/cell_editor.h"
#include "gui/mainwnd/main_dlg.h"
#include "gui/mainwnd/result_list.h"
#include "gui/state/result_table_model.h"
#include "gui/pages/browse_page_dlg.h"
#include "gui/pages/calc_page_dlg.h"
#include "gui/pages/picture_list_model.h"
#include "gui/print/preview_window.h"
#include "gui/print/print_frm.h"
#include "gui/state/main_state.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

using namespace tabulon;
using test::Find;
namespace fs = std::filesystem;

namespace {

constexpr int kWaitMs = 20000;

void WritePng(const fs::path& path, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  image.setDotsPerMeterX(11811);  // 300 dpi
  image.setDotsPerMeterY(11811);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) qFatal("cannot encode PNG");
  test::WriteBytes(path, bytes.toStdString());
}

// A folder "冲印 A" holding count pictures p00.png, p01.png, ...
fs::path MakeFolder(const test::TempDir& dir, int count) {
  const fs::path folder = dir / "冲印 A";
  fs::create_directory(folder);
  for (int i = 0; i < count; ++i)
    WritePng(folder / QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')).toStdString(), QSize(300, 600));
  return folder;
}

QString Cell(const MainState& s, std::size_t row, int column) {
  return QString::fromStdString(s.table().cell(row, column));
}

// Answers the customer dialog's questions and records its messages.
class ScriptedCustomerPrompts : public CustomerPrompts {
 public:
  QString AskExportPath() override { return {}; }
  QString AskImportPath() override { return {}; }
  void ShowMessage(QWidget*, QMessageBox::Icon, const QString& text) override { messages << text; }
  QStringList messages;
};

// Runs work on the customer dialog once it is up as the modal window and has
// read its list; a dialog that never comes leaves `seen` false.
void WhenCustomerDialogShows(bool& seen, std::function<void(CCustomerDlg&)> work) {
  auto* timer = new QTimer;
  auto deadline = std::make_shared<QElapsedTimer>();
  deadline->start();
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, &seen, work] {
    auto* dialog = qobject_cast<CCustomerDlg*>(QApplication::activeModalWidget());
    if (dialog && dialog->IsLoading()) dialog = nullptr;
    if (!dialog && deadline->elapsed() < kWaitMs) return;
    timer->stop();
    timer->deleteLater();
    if (!dialog) return;
    seen = true;
    work(*dialog);
  });
  timer->start(10);
}

void TypeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->clear();
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(box, &commit);
}

struct Window {
  test::TempDir settings;
  std::unique_ptr<CMainDlg> main;

  explicit Window(const std::string& config = {}, const std::string& customers = {}) {
    if (!config.empty()) test::WriteBytes(settings / "Config.dat", Utf8ToGb18030(config));
    if (!customers.empty()) test::WriteBytes(settings / "CustomInfo.dat", Utf8ToGb18030(customers));
    main = std::make_unique<CMainDlg>(settings.path(), fs::path());
    main->resize(1200, 800);
  }
  MainState& state() { return main->state(); }
  CBrowsePageDlg& browse() { return *main->browsePage(); }
  template <typename T>
  T* Find(const char* name) { return test::Find<T>(*main, name); }
  bool List(const fs::path& folder) {
    QSignalSpy listed(&browse(), &CBrowsePageDlg::folderListed);
    browse().ListFolderPictures(folder.string());
    return listed.count() > 0 || listed.wait(kWaitMs);
  }
  void SelectAll() { browse().SelectAll(); }
};

}  // namespace

class MainWindowWiringTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { CStatApp::PrepareProcess(); }

  void pagesFillTheirTabs() {
    Window w;
    auto* tabs = w.Find<QTabWidget>("tabStrip");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->widget(1), static_cast<QWidget*>(w.main->browsePage()));
    QCOMPARE(tabs->widget(2), static_cast<QWidget*>(w.main->calcPage()));
    QCOMPARE(tabs->tabText(1), QStringLiteral("根据缩略图选择图片 "));
    QVERIFY(qobject_cast<CCalcPageDlg*>(tabs->widget(2)));
    QVERIFY(w.Find<QToolButton>("printButton")->isEnabled());
    // Tests and tools find controls by name: a page's control must not take a
    // name the window uses.
    QSet<QString> names;
    for (const QObject* child : w.main->findChildren<QObject*>()) {
      const QString name = child->objectName();
      if (name.isEmpty() || name.startsWith(QStringLiteral("qt_"))) continue;
      QVERIFY2(!names.contains(name), qPrintable(name));
      names.insert(name);
    }
  }

  // blListThunmPic is applied at start and the switch as left is written at closing.
  void thumbnailSwitchComesFromAndGoesToConfig_data() {
    QTest::addColumn<QString>("config");
    QTest::addColumn<bool>("shownAtStart");
    QTest::newRow("no file") << QString() << true;
    QTest::newRow("stored 0") << QStringLiteral("[Setting]\r\nblListThunmPic=0\r\n") << false;
    QTest::newRow("stored 1") << QStringLiteral("[Setting]\r\nblListThunmPic=1\r\n") << true;
  }
  void thumbnailSwitchComesFromAndGoesToConfig() {
    QFETCH(QString, config);
    QFETCH(bool, shownAtStart);
    Window w(config.toStdString());
    QCOMPARE(w.browse().ShowsThumbnails(), shownAtStart);
    QCOMPARE(w.browse().pictureList()->viewMode(), shownAtStart ? QListView::IconMode : QListView::ListMode);
    w.Find<QCheckBox>("browseThumbnailBox")->click();
    QCOMPARE(w.browse().ShowsThumbnails(), !shownAtStart);
    w.main->show();
    QVERIFY(w.main->close());
    ProfileFile file(w.settings / "Config.dat");
    QCOMPARE(file.GetInt("Setting", "blListThunmPic", -1), shownAtStart ? 0 : 1);
    QCOMPARE(LoadMainSettings(file).columnWidths[0], 200);
  }

  // Rows of picked pictures carry the unit price box's text cut as the scan
  // page cuts it, end a batch, and come in list order.
  void browseAddsRowsWithTheUnitPriceCut() {
    test::TempDir dir;
    const fs::path folder = MakeFolder(dir, 2);
    Window w;
    const QString longPrice = QStringLiteral("30.00") + QString(60, QChar(u'元'));
    w.Find<QLineEdit>("unitPriceEdit")->setText(longPrice);
    QVERIFY(w.List(folder));
    w.SelectAll();
    QSignalSpy totals(&w.state(), &MainState::totalsChanged);
    w.Find<QToolButton>("browseAddButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(w.state().table().rowCount(), std::size_t{2}, kWaitMs);
    QVERIFY(totals.count() > 0);
    QCOMPARE(QString::fromStdString(w.state().table().totalQuantityText()), QStringLiteral("2"));
    for (std::size_t r = 0; r < 2; ++r) {
      QCOMPARE(Cell(w.state(), r, kColUnitPrice), longPrice.left(49));
      QCOMPARE(Cell(w.state(), r, kColFolderName), QStringLiteral("冲印 A"));
      QCOMPARE(Cell(w.state(), r, kColFileName), QStringLiteral("p%1.png").arg(r, 2, 10, QLatin1Char('0')));
      QCOMPARE(Cell(w.state(), r, kColWidth), QStringLiteral("2.54"));
      QCOMPARE(Cell(w.state(), r, kColHeight), QStringLiteral("5.08"));
    }
    // The unit price is read at the add: a changed box gives the next rows its text.
    w.Find<QLineEdit>("unitPriceEdit")->setText(QStringLiteral("12.5"));
    w.browse().pictureList()->clearSelection();
    w.browse().pictureList()->selectionModel()->select(w.browse().pictureModel()->index(1),
                                                       QItemSelectionModel::Select);
    w.browse().AddSelectedPictures();
    QTRY_COMPARE_WITH_TIMEOUT(w.state().table().rowCount(), std::size_t{3}, kWaitMs);
    QCOMPARE(Cell(w.state(), 2, kColUnitPrice), QStringLiteral("12.5"));
  }

  // While a scan adds its rows: print, export and the browse page's add are
  // off, and pictures the browse page measured meanwhile follow the scan's rows.
  void scanHoldsOffPrintExportAndBrowseRows() {
    test::TempDir dir;
    const int picked = 10;
    const fs::path folder = MakeFolder(dir, picked);
    Window w;
    w.main->show();
    QVERIFY(w.List(folder));
    w.SelectAll();
    QSignalSpy added(&w.browse(), &CBrowsePageDlg::picturesAdded);
    w.browse().AddSelectedPictures();
    QVERIFY(w.browse().isMeasuring());

    // A scan starts before the measured pictures are handed over.
    const BatchId scan = w.state().StartBatch(BatchKind::Scan);
    w.state().SetBusy(true);
    auto* print = w.Find<QToolButton>("printButton");
    auto* exportButton = w.Find<QToolButton>("exportButton");
    auto* browseAdd = w.Find<QToolButton>("browseAddButton");
    QVERIFY(!print->isEnabled());
    QVERIFY(!exportButton->isEnabled());
    QVERIFY(!w.browse().isAddEnabled());
    w.state().AddPictures(scan, {test::Photo("scan-1.jpg")});
    QVERIFY(added.count() > 0 || added.wait(kWaitMs));
    QCOMPARE(added.at(0).at(0).toInt(), picked);
    QVERIFY(!browseAdd->isEnabled());  // measuring is over, the scan is not
    QCOMPARE(w.state().table().rowCount(), std::size_t{1});
    // Neither a click nor a double-click adds while the scan runs.
    w.browse().AddSelectedPictures();
    const QModelIndex first = w.browse().pictureModel()->index(0);
    QTest::mouseDClick(w.browse().pictureList()->viewport(), Qt::LeftButton, {},
                       w.browse().pictureList()->visualRect(first).center());
    QVERIFY(!w.browse().isMeasuring());
    QCOMPARE(w.state().table().rowCount(), std::size_t{1});
    // The print command itself refuses too (a shortcut would bypass the button).
    w.main->Print();
    QVERIFY(!w.main->printFrame());
    QVERIFY(w.main->isVisible());

    w.state().AddPictures(scan, {test::Photo("scan-2.jpg")});
    w.state().SetBusy(false);
    w.state().FinishBatch(scan);  // the scan ends its batch after it stops being busy
    QTRY_COMPARE_WITH_TIMEOUT(w.state().table().rowCount(), std::size_t(picked + 2), kWaitMs);
    QCOMPARE(Cell(w.state(), 0, kColFileName), QStringLiteral("scan-1.jpg"));
    QCOMPARE(Cell(w.state(), 1, kColFileName), QStringLiteral("scan-2.jpg"));
    for (int i = 0; i < picked; ++i)
      QCOMPARE(Cell(w.state(), std::size_t(i + 2), kColFileName), QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')));
    QCOMPARE(QString::fromStdString(w.state().table().totalQuantityText()), QString::number(picked + 2));
    QVERIFY(print->isEnabled());
    QVERIFY(exportButton->isEnabled());
    QVERIFY(browseAdd->isEnabled());
    QVERIFY(w.browse().isAddEnabled());
  }

  // A pick's rows get the unit price of its click, whatever the box shows when
  // its measuring ends, with or without a scan running then.
  void pickKeepsThePriceOfItsClick_data() {
    QTest::addColumn<bool>("scanMeanwhile");
    QTest::newRow("no scan") << false;
    QTest::newRow("a scan started while measuring") << true;
  }
  void pickKeepsThePriceOfItsClick() {
    QFETCH(bool, scanMeanwhile);
    test::TempDir dir;
    const int picked = 6;
    const fs::path folder = MakeFolder(dir, picked);
    Window w;
    QVERIFY(w.List(folder));
    w.SelectAll();
    auto* price = w.Find<QLineEdit>("unitPriceEdit");
    price->setText(QStringLiteral("30"));
    QSignalSpy added(&w.browse(), &CBrowsePageDlg::picturesAdded);
    w.browse().AddSelectedPictures();
    QVERIFY(w.browse().isMeasuring());
    // Typed before the worker's result can come back: it is handed over on this thread.
    price->setText(QStringLiteral("70"));
    BatchId scan = 0;
    if (scanMeanwhile) {
      scan = w.state().StartBatch(BatchKind::Scan);
      w.state().SetBusy(true);
    }
    QVERIFY(added.count() > 0 || added.wait(kWaitMs));
    std::size_t row = 0;
    if (scanMeanwhile) {
      QCOMPARE(w.state().table().rowCount(), std::size_t{0});
      w.state().AddPictures(scan, {test::Photo("scan-1.jpg")});
      w.state().SetBusy(false);
      w.state().FinishBatch(scan);
      QCOMPARE(Cell(w.state(), row, kColFileName), QStringLiteral("scan-1.jpg"));
      QCOMPARE(Cell(w.state(), row, kColUnitPrice), QStringLiteral("70"));
      ++row;
    }
    QCOMPARE(w.state().table().rowCount(), row + std::size_t(picked));
    for (; row < w.state().table().rowCount(); ++row) {
      QVERIFY(Cell(w.state(), row, kColFileName).startsWith(QLatin1Char('p')));
      QCOMPARE(Cell(w.state(), row, kColUnitPrice), QStringLiteral("30"));
    }
    QCOMPARE(QString::fromStdString(w.state().table().totalQuantityText()),
             QString::number(w.state().table().rowCount()));
  }

  // "添加新客户..." opens the dialog, whose questions the window's prompts
  // answer; afterwards the selector holds the file's names with nothing chosen,
  // and choosing the new customer puts its price on every row.
  void addCustomerItemOpensTheDialogAndRefills() {
    Window w({}, "王记影楼\r\n30.00\r\n");
    auto prompts = std::make_shared<ScriptedCustomerPrompts>();
    w.main->SetCustomerPrompts(prompts);
    // 0.1 and 0.2 m².
    test::AddBatch(w.state(), {test::Picture("photos", "1.jpg", "/photos", 20, 50, 2362, 5906, 300),
                               test::Picture("photos", "2.jpg", "/photos", 40, 50, 4724, 5906, 300)});
    w.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.main.get()));

    auto* customers = w.Find<QComboBox>("customerSelector");
    QTRY_VERIFY(!w.main->CustomerListPending());
    QCOMPARE(customers->count(), 2);
    const int addItem = customers->count() - 1;
    QCOMPARE(customers->itemText(addItem), QStringLiteral("添加新客户..."));
    QVERIFY(customers->model()->flags(customers->model()->index(addItem, 0)) & Qt::ItemIsEnabled);

    bool seen = false;
    WhenCustomerDialogShows(seen, [](CCustomerDlg& dialog) {
      Find<QPushButton>(dialog, "addButton")->click();  // empty name: a message
      TypeInto(Find<QLineEdit>(dialog, "nameEdit"), QStringLiteral("A 影楼"));
      TypeInto(Find<QLineEdit>(dialog, "priceEdit"), QStringLiteral("45"));
      Find<QPushButton>(dialog, "addButton")->click();
      dialog.reject();  // Escape: the list is written all the same
    });
    QVERIFY(test::ChooseFromList(customers, addItem));
    QTRY_VERIFY_WITH_TIMEOUT(seen && customers->count() == 3, kWaitMs);
    QCOMPARE(prompts->messages, QStringList{QStringLiteral("客户名不能为空。")});
    QCOMPARE(customers->itemText(0), QStringLiteral("王记影楼"));
    QCOMPARE(customers->itemText(1), QStringLiteral("A 影楼"));
    QCOMPARE(customers->itemText(2), QStringLiteral("添加新客户..."));
    QCOMPARE(customers->currentIndex(), -1);
    QCOMPARE(customers->currentText(), QString());
    QCOMPARE(w.state().customerName(), QString());
    QCOMPARE(Cell(w.state(), 0, kColUnitPrice), QStringLiteral("50.00"));

    QVERIFY(test::ChooseFromList(customers, 1));
    QCOMPARE(w.Find<QLineEdit>("unitPriceEdit")->text(), QStringLiteral("45.00"));
    QCOMPARE(w.state().customerName(), QStringLiteral("A 影楼"));
    for (std::size_t r = 0; r < 2; ++r) QCOMPARE(Cell(w.state(), r, kColUnitPrice), QStringLiteral("45.00"));
    QCOMPARE(Cell(w.state(), 0, kColAmount), QStringLiteral("4.50"));
    QCOMPARE(Cell(w.state(), 1, kColAmount), QStringLiteral("9.00"));
    QCOMPARE(w.Find<CLinkLabel>("totalAmountLabel")->text(), QStringLiteral("13.50"));
  }

  // "打印": the open edit is committed, the job holds the visible columns at the
  // list's widths, the rows, the totals as the labels show them, the customer
  // and the print settings; the window is hidden until the preview closes.
  void printBuildsTheJobFromTheWindow() {
    Window w("[Setting]\r\nPrintTile=冲印对账单\r\nPrintName=某某图文\r\nPrintLineHeight=70\r\nblFloderName=0\r\n");
    test::AddBatch(w.state(), {test::Photo("1.jpg"), test::Photo("2.jpg")});
    w.Find<QComboBox>("customerSelector")->setEditText(QStringLiteral("王记影楼"));
    w.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.main.get()));
    CResultList* list = w.main->resultList();
    list->SetColumnWidth(kColNumber, 60);
    list->SetColumnWidth(kColFileName, 120);
    list->BeginCellEdit(1, kColQuantity);
    QVERIFY(list->isEditing());
    list->cellEditor()->setText(QStringLiteral("3"));

    w.Find<QToolButton>("printButton")->click();
    QPointer<CPrintFrm> frame = w.main->printFrame();
    QVERIFY(frame);
    QVERIFY(!list->isEditing());
    QVERIFY(w.main->isHidden());
    QCOMPARE(frame->preview()->windowTitle(), QStringLiteral("预览"));

    const PrintJob& job = frame->job();
    QCOMPARE(job.titleTexts().at(0).text, std::string("冲印对账单"));
    QCOMPARE(job.titleTexts().at(1).text, std::string("客户名称:王记影楼"));
    QCOMPARE(job.footerTexts().at(1).text, std::string("某某图文"));
    const PrintGrid& grid = job.grid();
    QCOMPARE(grid.columnCount(), 12);  // 0 to 12 without the folder name
    QCOMPARE(grid.title(0), std::string("序号"));
    QCOMPARE(grid.title(1), std::string("文件名"));
    QCOMPARE(grid.width(0), 150);
    QCOMPARE(grid.width(1), 300);
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.cell(1, 5), std::string("3"));  // the edit, committed
    const std::string quantity = w.Find<CLinkLabel>("totalQuantityLabel")->text().toStdString();
    const std::string amount = w.Find<CLinkLabel>("totalAmountLabel")->text().toStdString();
    QCOMPARE(quantity, std::string("4"));
    QCOMPARE(grid.cell(2, 0), std::string("合计:"));
    QCOMPARE(grid.cell(2, 2), amount);
    QCOMPARE(grid.cell(2, 5), quantity);
    QTRY_VERIFY_WITH_TIMEOUT(job.pageCount() > 0 && job.bodyRowHeight() == 70, kWaitMs);

    frame->preview()->close();
    QVERIFY(w.main->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(frame.isNull(), kWaitMs);
    QVERIFY(!w.main->printFrame());
  }
};

QTEST_MAIN(MainWindowWiringTest)
#include "main_window_wiring_test.moc"
