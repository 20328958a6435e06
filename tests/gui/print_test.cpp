// The print preview frame and the Qt canvas: pages drawn through QPainter onto
// the preview, a printer writing PDF, and PDF files checked with the poppler tools.
#include <QAction>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

#include "core/print/print_from_table.h"
#include "core/table/result_columns.h"
#include "gui/app/stat_app.h"
#include "gui/print/print_command.h"
#include "gui/print/preview_page_view.h"
#include "gui/print/preview_pages.h"
#include "gui/print/preview_window.h"
#include "gui/print/print_frm.h"
#include "qtprint/pdf_output.h"
#include "qtprint/print_painter.h"
#include "qtprint/qt_print_canvas.h"
#include "support/gui_fixture.h"

using namespace tabulon;

namespace {

PrintJobInput Input(int rows) {
  PrintJobInput in;
  for (int c = 0; c < kVisibleColumnCount; ++c) {
    in.table.columns.push_back(c);
    in.table.titles.emplace_back(kResultColumns[static_cast<std::size_t>(c)].title);
    in.table.widths.push_back(c == 0 ? 50 : 55);
  }
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> cells(kVisibleColumnCount, "1.00");
    cells[0] = std::to_string(r + 1);
    cells[2] = "婚纱_" + std::to_string(r + 1) + ".jpg";
    in.table.rows.push_back(cells);
  }
  in.table.totalAmount = "4321.00";
  in.table.totalQuantity = "100";
  in.table.totalArea = "12.5000";
  in.table.customerName = "王记影楼";
  in.title = "冲印对账单";
  in.footer = "某某图文";
  return in;
}

QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& file) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Run(QStringLiteral(TABULON_PDFINFO), {file}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfText(const QString& file) { return Run(QStringLiteral(TABULON_PDFTOTEXT), {file, QStringLiteral("-")}); }

// x positions where dark pixels start along row y of page 1 rendered at 254 dpi
// (one pixel a tenth of a millimetre), without anti-aliasing.
QList<int> DarkRunStarts(const QString& pdf, const QString& dir, int y) {
  const QString prefix = dir + QStringLiteral("/page");
  Run(QStringLiteral(TABULON_PDFTOPPM), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                         QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                                         QStringLiteral("no"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
  QImage image(prefix + QStringLiteral("-1.png"));
  QList<int> starts;
  if (image.isNull() || y >= image.height()) return starts;
  bool dark = false;
  for (int x = 0; x < image.width(); ++x) {
    const bool d = qGray(image.pixel(x, y)) < 128;
    if (d && !dark) starts.push_back(x);
    dark = d;
  }
  return starts;
}

// Clicks the preview tool bar's button for the action named name.
bool ClickToolButton(PrintPreviewWindow* preview, const char* name) {
  auto* action = preview->findChild<QAction*>(QString::fromLatin1(name));
  auto* bar = preview->findChild<QToolBar*>(QStringLiteral("previewToolBar"));
  if (!action || !bar) return false;
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
  if (!button || !button->isVisible()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  return true;
}

// Whether the view shows page (1-based) of job at its top, as the print code
// draws it, and not another page.
bool ShowsPage(PreviewPageView* view, const PrintJob& job, int page) {
  const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage expected = DrawPreviewPage(job, page, view->zoom()).convertToFormat(QImage::Format_RGB32);
  // The page is centred across the view, 12 pixels below its top.
  const int left = (shown.width() - expected.width()) / 2;
  if (left < 0 || expected.height() + 12 > shown.height()) return false;
  return shown.copy(left, 12, expected.width(), expected.height()) == expected;
}

}  // namespace

class PrintTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { CStatApp::PrepareProcess(); }

  // The header row is measured from "行高测试" in 10.5 pt: about 3.7 mm of text
  // plus 1 mm above and below, as on the reference page (57).
  void measuredRowHeightIsTheTextsTrueSize() {
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    QtPrintCanvas canvas(painter);
    const int h = canvas.TextHeight({105, "宋体"}, "行高测试");
    QVERIFY2(h >= 35 && h <= 45, qPrintable(QString::number(h)));
    QCOMPARE(PrintQFont({105, "宋体"}).pixelSize(), 37);
    QCOMPARE(PrintQFont({220, "黑体"}).pixelSize(), 78);
  }

  void pdfHasThePagesAndRealCharacters() {
    TABULON_SKIP_ON_WINDOWS("the pages are read back with the build machine's poppler tools");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("job.pdf"));
    int pages = 0;
    QVERIFY(WritePrintPdf(Input(100), {}, file.toStdString(), &pages).ok);
    QVERIFY(pages >= 2);
    QCOMPARE(PdfPages(file), pages);
    const QString text = PdfText(file);
    // Real characters, not look-alike radicals (页 U+9875, not U+2F74).
    QVERIFY2(text.contains(QStringLiteral("合计:")), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("客户名称:王记影楼")));
    QVERIFY(text.contains(QStringLiteral("冲印对账单")));
    QVERIFY(text.contains(QStringLiteral("婚纱_100.jpg")));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("第%1页\\s+共%1页").arg(pages))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("第1页\\s+共%1页").arg(pages))));
    const QString fonts = Run(QStringLiteral(TABULON_PDFFONTS), {file});
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY2(lines.size() >= 2, qPrintable(fonts));
    for (const QString& line : lines) {
      // name, type..., emb sub uni object ID: "emb" is the fourth field from the end... of six.
      const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      QVERIFY2(f.size() >= 6 && f[f.size() - 5] == QStringLiteral("yes"), qPrintable(line));
    }
    QVERIFY(fonts.contains(QStringLiteral("UMing")));
    QVERIFY(fonts.contains(QStringLiteral("WenQuanYi")));
  }

  void singlePageJobAndPaperChoice() {
    TABULON_SKIP_ON_WINDOWS("the pages are read back with the build machine's poppler tools");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("one.pdf"));
    PrintJobInput in = Input(3);
    in.title.clear();
    int pages = 0;
    QVERIFY(WritePrintPdf(in, {PaperName::A5, true}, file.toStdString(), &pages).ok);
    QCOMPARE(pages, 1);
    const QString text = PdfText(file);
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("第1页\\s+共1页"))));
    const QString info = Run(QStringLiteral(TABULON_PDFINFO), {file});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 4(19|20)(\\.\\d+)? pts"))),
             qPrintable(info));
    // A file that cannot be written is an error with its name.
    const Status failed = WritePrintPdf(in, {}, dir.filePath(QStringLiteral("no/such/x.pdf")).toStdString());
    QVERIFY(!failed.ok);
    QVERIFY(QString::fromStdString(failed.message).contains(QStringLiteral("x.pdf")));
  }

  // A list column of 120 pixels prints 30 mm wide, one of 91 pixels 22.7 mm.
  void columnWidthsOnThePage() {
    TABULON_SKIP_ON_WINDOWS("the pages are read back with the build machine's poppler tools");
    QTemporaryDir dir;
    PrintJobInput in = Input(2);
    in.table.columns = {0, 3, 6};
    in.table.titles = {"序号", "金额", "数量"};
    in.table.widths = {120, 91, 90};
    for (auto& row : in.table.rows) row = {"1", "2.00", "1"};
    const QString file = dir.filePath(QStringLiteral("widths.pdf"));
    QVERIFY(WritePrintPdf(in, {}, file.toStdString()).ok);
    // Just below the table's top line (350), above the header text.
    const QList<int> starts = DarkRunStarts(file, dir.path(), 353);
    QVERIFY2(starts.size() == 4, qPrintable(QString::number(starts.size())));
    QVERIFY2(std::abs(starts[0] - 100) <= 1, qPrintable(QString::number(starts[0])));
    QVERIFY2(std::abs(starts[1] - starts[0] - 300) <= 1, qPrintable(QString::number(starts[1] - starts[0])));
    QVERIFY2(std::abs(starts[2] - starts[1] - 227) <= 1, qPrintable(QString::number(starts[2] - starts[1])));
    QVERIFY2(std::abs(starts[3] - starts[2] - 225) <= 1, qPrintable(QString::number(starts[3] - starts[2])));
  }

  void previewHidesTheWindowAndShowsItAgain_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("close button") << false;
    QTest::newRow("window close box") << true;
  }

  void previewHidesTheWindowAndShowsItAgain() {
    QFETCH(bool, closeBox);
    QWidget window;
    window.setWindowIcon(QIcon(QPixmap(16, 16)));
    window.show();
    QPointer<CPrintFrm> frame = RunPrintCommand(Input(100), &window);
    QVERIFY(frame);
    bool asked = false;
    frame->SetAskPrint([&](QWidget*, QPrinter&) { return asked = true; });
    PrintPreviewWindow* preview = frame->preview();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QVERIFY(window.isHidden());
    QCOMPARE(preview->windowTitle(), QStringLiteral("预览"));
    QVERIFY(preview->windowState() & Qt::WindowMaximized);
    QCOMPARE(preview->windowIcon().cacheKey(), window.windowIcon().cacheKey());

    PreviewPageView* pages = preview->pageView();
    QVERIFY(pages);
    // The preview shows the pages the layout made for the printer's paper.
    QCOMPARE(pages->pageCount(), frame->job().pageCount());
    QVERIFY(pages->pageCount() >= 3);
    QTRY_VERIFY_WITH_TIMEOUT(pages->pagesDrawn() > 0, 5000);

    QSignalSpy closed(frame.data(), &CPrintFrm::closed);
    if (closeBox) preview->close();
    else QVERIFY(ClickToolButton(preview, "closeAction"));
    QCOMPARE(closed.size(), 1);
    QVERIFY(!asked);
    QVERIFY(window.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(frame.isNull(), 5000);
  }

  // The print button: the print dialog, the job laid out again for the paper
  // chosen there, printed; the preview closes, printed or cancelled.
  void printButtonPrintsForTheChosenPaperAndCloses_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("printed") << true;
    QTest::newRow("cancelled") << false;
  }

  void printButtonPrintsForTheChosenPaperAndCloses() {
    TABULON_SKIP_ON_WINDOWS("the pages are read back with the build machine's poppler tools");
    QFETCH(bool, accept);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    QWidget window;
    window.show();
    QPointer<CPrintFrm> frame = RunPrintCommand(Input(100), &window);
    QVERIFY(frame);
    const int previewPages = frame->job().pageCount();
    frame->SetAskPrint([&](QWidget*, QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(file);
      printer.setPageSize(QPageSize(QPageSize::A4));
      printer.setPageOrientation(QPageLayout::Landscape);
      return accept;
    });
    QVERIFY(ClickToolButton(frame->preview(), "printAction"));
    QVERIFY(window.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(frame.isNull(), 5000);
    if (!accept) {
      QVERIFY(!QFile::exists(file));
      return;
    }
    const int pages = PdfPages(file);
    // A4 across: 27 rows on the first page, 28 on later ones, instead of 42 and 44.
    QCOMPARE(previewPages, 3);
    QCOMPARE(pages, 4);
    const QString info = Run(QStringLiteral(TABULON_PDFINFO), {file});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842(\\.\\d+)? x 595(\\.\\d+)? pts"))),
             qPrintable(info));
    QVERIFY(PdfText(file).contains(QRegularExpression(QStringLiteral("第1页\\s+共%1页").arg(pages))));
  }

  // The tool bar's buttons page through the job: the page box, the count and
  // the page at the top of the view follow; the ends disable their button.
  void toolBarPagesThroughTheJob_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("typedPage");  // typed into the page box first; 0: none
    QTest::addColumn<int>("page");
    QTest::newRow("opens on page 1") << QStringList{} << 0 << 1;
    QTest::newRow("next twice") << QStringList{QStringLiteral("nextPageAction"), QStringLiteral("nextPageAction")} << 0 << 3;
    QTest::newRow("next, previous") << QStringList{QStringLiteral("nextPageAction"), QStringLiteral("previousPageAction")} << 0 << 1;
    QTest::newRow("typed page") << QStringList{} << 4 << 4;
    QTest::newRow("typed last page, previous") << QStringList{QStringLiteral("previousPageAction")} << 5 << 4;
    QTest::newRow("typed last page") << QStringList{} << 5 << 5;
  }

  void toolBarPagesThroughTheJob() {
    QFETCH(QStringList, clicks);
    QFETCH(int, typedPage);
    QFETCH(int, page);
    QWidget window;
    window.show();
    // 5 pages on the default paper.
    QPointer<CPrintFrm> frame = RunPrintCommand(Input(200), &window);
    QVERIFY(frame);
    PrintPreviewWindow* preview = frame->preview();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    PreviewPageView* view = preview->pageView();
    QCOMPARE(view->pageCount(), 5);
    auto* box = preview->findChild<QSpinBox*>(QStringLiteral("pageBox"));
    QVERIFY(box);
    if (typedPage > 0) {
      box->selectAll();
      QTest::keyClicks(box, QString::number(typedPage));
      QTest::keyClick(box, Qt::Key_Return);
    }
    for (const QString& name : clicks) QVERIFY(ClickToolButton(preview, name.toLatin1().constData()));
    QCOMPARE(view->currentPage(), page);
    QCOMPARE(box->value(), page);
    QCOMPARE(box->text(), QStringLiteral("第 %1 页").arg(page));
    QCOMPARE(preview->findChild<QLabel*>(QStringLiteral("pageCountLabel"))->text(), QStringLiteral("共 5 页"));
    QCOMPARE(preview->findChild<QAction*>(QStringLiteral("previousPageAction"))->isEnabled(), page > 1);
    QCOMPARE(preview->findChild<QAction*>(QStringLiteral("nextPageAction"))->isEnabled(), page < 5);
    QVERIFY(ShowsPage(view, frame->job(), page));
    QVERIFY(!ShowsPage(view, frame->job(), page == 1 ? 2 : page - 1));
    preview->close();
    QTRY_VERIFY_WITH_TIMEOUT(frame.isNull(), 5000);
  }

  // Zooming scales the page; the fits bring it back into the view.
  void zoomButtons() {
    QWidget window;
    window.show();
    QPointer<CPrintFrm> frame = RunPrintCommand(Input(100), &window);
    PrintPreviewWindow* preview = frame->preview();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    PreviewPageView* view = preview->pageView();
    const QSize area = view->viewport()->size();
    const QSize paper(frame->job().geometry().paperWidth, frame->job().geometry().paperHeight);
    // Opens showing the whole page.
    const double whole = view->zoom();
    QVERIFY(paper.height() * whole <= area.height() && paper.width() * whole <= area.width());
    QVERIFY(ClickToolButton(preview, "zoomInAction"));
    QVERIFY(view->zoom() > whole * 1.1);
    QVERIFY(ClickToolButton(preview, "zoomOutAction"));
    QVERIFY(ClickToolButton(preview, "zoomOutAction"));
    QVERIFY(view->zoom() < whole * 0.9);
    QVERIFY(ClickToolButton(preview, "fitWidthAction"));
    const double width = view->zoom();
    QVERIFY2(std::abs(paper.width() * width - (view->viewport()->width() - 24)) <= 2,
             qPrintable(QString::number(paper.width() * width)));
    QVERIFY(ClickToolButton(preview, "fitPageAction"));
    QCOMPARE(view->zoom(), whole);
    preview->close();
    QTRY_VERIFY_WITH_TIMEOUT(frame.isNull(), 5000);
  }

  // A long job opens without drawing its pages: only those in view are drawn,
  // and paging draws only the page shown.
  void longJobDrawsOnlyThePagesShown() {
    QWidget window;
    window.show();
    QPointer<CPrintFrm> frame = RunPrintCommand(Input(3000), &window);
    PrintPreviewWindow* preview = frame->preview();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    PreviewPageView* view = preview->pageView();
    QVERIFY(view->pageCount() >= 60);
    QTRY_VERIFY_WITH_TIMEOUT(view->pagesDrawn() > 0, 5000);
    QCoreApplication::processEvents();
    QCOMPARE(view->pagesDrawn(), 1);
    view->ShowPage(40);
    QVERIFY(ShowsPage(view, frame->job(), 40));
    QCOMPARE(view->pagesDrawn(), 2);
    preview->close();
    QTRY_VERIFY_WITH_TIMEOUT(frame.isNull(), 5000);
  }

  // Every text of the preview's tool bar is ours, in Chinese.
  void toolBarTextsAreChinese() {
    QWidget window;
    QPointer<CPrintFrm> frame = RunPrintCommand(Input(10), &window);
    auto* bar = frame->preview()->findChild<QToolBar*>(QStringLiteral("previewToolBar"));
    QVERIFY(bar);
    QStringList texts;
    for (QAction* action : bar->actions()) {
      if (action->isSeparator() || qobject_cast<QWidgetAction*>(action)) continue;
      texts << action->text() << action->toolTip();
    }
    for (QLabel* label : bar->findChildren<QLabel*>()) texts << label->text();
    for (QSpinBox* box : bar->findChildren<QSpinBox*>()) texts << box->text();
    QCOMPARE(texts.size(), 2 * 8 + 2);
    for (const QString& text : texts) {
      QVERIFY2(!text.isEmpty(), "an empty text");
      QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
    }
    frame->preview()->close();
    QTRY_VERIFY_WITH_TIMEOUT(frame.isNull(), 5000);
  }

  // A painter that cannot start is reported with the file, never ignored.
  void painterThatCannotStartIsReported() {
    QWidget window;
    CPrintFrm frame(BuildPrintJob(Input(1)), &window);
    QStringList reported;
    frame.SetReportFailure([&](QWidget*, const QString& text) { reported.push_back(text); });
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/x.pdf"));
    frame.Paint(&printer);
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported[0].contains(QStringLiteral("/nonexistent-folder/x.pdf")), qPrintable(reported[0]));
  }
};

QTEST_MAIN(PrintTest)
#include "print_test.moc"
