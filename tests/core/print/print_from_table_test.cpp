/*
 * Tests BuildPrintJob, which turns a snapshot of the shown table (result columns, pixel widths,
 * rows, totals, title and footer) into a PrintJob. The PrintJob's PrintGrid holds the printed
 * columns, the body rows and a totals row. Jobs are then laid out with LayOutPages and drawn with
 * DrawPage on a RecordingCanvas, which records each text and line so their positions can be
 * checked against the page geometry. The last test checks the bounds rules of PrintGrid on its
 * own.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/export/export_from_table.h"
#include "core/print/print_from_table.h"
#include "core/print/recording_canvas.h"
#include "core/settings/app_settings.h"
#include "core/table/result_columns.h"
#include "core/table/result_table.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

// The table with the given result columns shown, at the given pixel widths.
PrintJobInput Shown(std::vector<int> columns, std::vector<int> widths) {
  // Takes titles from kResultColumns by column index and fills each cell with "v" plus its column
  // number, so a printed cell shows where it came from; two identical body rows, then fixed
  // totals.
  PrintJobInput in;
  in.table.columns = std::move(columns);
  in.table.widths = std::move(widths);
  for (int c : in.table.columns) in.table.titles.emplace_back(kResultColumns[static_cast<std::size_t>(c)].title);
  std::vector<std::string> cells;
  for (int c : in.table.columns) cells.push_back("v" + std::to_string(c));
  in.table.rows = {cells, cells};
  in.table.totalAmount = "88.00";
  in.table.totalQuantity = "4";
  in.table.totalArea = "1.7600";
  return in;
}

std::vector<std::string> Row(const PrintGrid& g, int row) {
  std::vector<std::string> out;
  for (int c = 0; c < g.columnCount(); ++c) out.push_back(g.cell(row, c));
  return out;
}

TEST(BuildPrintJob, ColumnWidthsArePixelsTimesTwoAndAHalf) {
  // Widths scale by 2.5, truncated: 120 becomes 300, 91 becomes 227 and 1 becomes 2; zero or
  // negative widths print as 0.
  PrintJob job = BuildPrintJob(Shown({0, 3, 6}, {120, 91, 1}));
  const PrintGrid& g = job.grid();
  ASSERT_EQ(g.columnCount(), 3);
  EXPECT_EQ(g.width(0), 300);  // 30 mm
  EXPECT_EQ(g.width(1), 227);  // 227.5 truncated
  EXPECT_EQ(g.width(2), 2);
  EXPECT_EQ(PrintedColumnWidth(0), 0);
  EXPECT_EQ(PrintedColumnWidth(-5), 0);
}

TEST(BuildPrintJob, HiddenColumnsAreLeftOutAndTotalsStayUnderTheirColumns) {
  // Columns 1, 2 and 12 hidden in the list.
  PrintJob job = BuildPrintJob(Shown({0, 3, 4, 5, 6, 7, 8, 9, 10, 11}, std::vector<int>(10, 90)));
  const PrintGrid& g = job.grid();
  ASSERT_EQ(g.columnCount(), 10);
  EXPECT_EQ(g.title(0), "序号");
  EXPECT_EQ(g.title(1), "金额");
  EXPECT_EQ(g.title(4), "数量");
  EXPECT_EQ(g.title(8), "面积(㎡)");
  EXPECT_EQ(g.title(9), "单价(元/㎡)");
  ASSERT_EQ(g.rowCount(), 3);
  EXPECT_EQ(Row(g, 1)[2], "v4");
  EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"合计:", "88.00", "", "", "4", "", "", "", "1.7600", ""}));
  for (int c = 0; c < g.columnCount(); ++c) {
    EXPECT_EQ(g.align(c), (PrintAlign{PrintHAlign::Center, PrintVAlign::Center}));
  }
}

TEST(BuildPrintJob, HiddenNumberColumnKeepsHeaderAndBodyAligned) {
  // The number column dragged to width 0 while the input still lists it.
  PrintJob job = BuildPrintJob(Shown({0, 2, 3}, {0, 200, 90}));
  const PrintGrid& g = job.grid();
  ASSERT_EQ(g.columnCount(), 2);
  EXPECT_EQ(g.title(0), "文件名");
  EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"v2", "v3"}));
  EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"合计:", "88.00"}));

  // A totals column first: its total is not lost behind the label.
  PrintJob amountFirst = BuildPrintJob(Shown({3, 6}, {90, 90}));
  EXPECT_EQ(Row(amountFirst.grid(), 2), (std::vector<std::string>{"合计:88.00", "4"}));
}

TEST(BuildPrintJob, PageSetUpTextsAndDefaults) {
  PrintJobInput in = Shown({0}, {});
  in.title = "标题";
  in.footer = "落款";
  in.table.customerName = "张三";
  in.bodyRowHeight = 70;
  PrintJob job = BuildPrintJob(in);
  // The page numbers line comes first in the footer, and header and footer distances default to
  // 130.
  EXPECT_EQ(job.grid().width(0), 125);  // no width given: the number column's 50 pixels
  ASSERT_EQ(job.titleTexts().size(), 2u);
  EXPECT_EQ(job.titleTexts()[0].text, "标题");
  EXPECT_EQ(job.titleTexts()[1].text, "客户名称:张三");
  ASSERT_EQ(job.footerTexts().size(), 2u);
  EXPECT_EQ(job.footerTexts()[0].kind, PrintTextKind::PageLine);
  EXPECT_EQ(job.footerTexts()[1].text, "落款");
  EXPECT_EQ(job.footerDistance(), 130);
  EXPECT_EQ(job.headerDistance(), 130);
  test::RecordingCanvas canvas;
  job.LayOutPages(canvas, 2100, 2970);
  EXPECT_EQ(job.bodyRowHeight(), 70);
  EXPECT_EQ(job.geometry().content, (PrintRect{100, 200, 2000, 2770}));
}

TEST(BuildPrintJob, NothingShownStillPrintsOnePage) {
  // Even with no columns the job lays out one page, and that page carries its page line.
  PrintJob job = BuildPrintJob(Shown({}, {}));
  test::RecordingCanvas canvas;
  EXPECT_EQ(job.LayOutPages(canvas, 2100, 2970), 1);
  job.DrawPage(canvas, 1);
  EXPECT_NE(canvas.Find("第1页  共1页"), nullptr);
}

// The table a new user prints: the column widths of a missing Config.dat
// (200, 200, 90 ...), so 1350 pixels or 337.5 mm of columns.
TEST(BuildPrintJob, DefaultColumnWidthsPrintEveryColumnOnTheSheet) {
  // An empty directory means no Config.dat, so the default column widths apply: 1350 pixels, which
  // at 2.5 gives 3375.
  test::TempDir dir;
  const MainSettings settings = LoadMainSettings(ProfileFile(dir / "Config.dat"));
  ResultTable table;
  for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "海报A.tif"})
    table.AddPictureRow("order1", name, "/home/shop/order1", 25.4, 38.1, 3000, 4500, 300, "50.00");
  table.FinishBatch(MergeMode::None);
  const PrintJob job = BuildPrintJob({ExportTableFromResultTable(table, settings.columnWidths, "张三"), "对账单", "", 55});
  ASSERT_EQ(job.grid().columnCount(), kVisibleColumnCount);
  ASSERT_EQ(job.grid().totalWidth(), 3375);

  struct Paper {
    const char* name;
    int width, height;
    bool scaled;
  };
  // The A4 content width, portrait or landscape, is below 3375, so the table must scale; the A3
  // landscape content is wide enough to print as is.
  for (const Paper& paper : {Paper{"A4", 2100, 2970, true}, Paper{"A4 across", 2970, 2100, true},
                             Paper{"A3 across", 4200, 2970, false}}) {
    SCOPED_TRACE(paper.name);
    PrintJob laid = job;
    test::RecordingCanvas canvas;
    ASSERT_EQ(laid.LayOutPages(canvas, paper.width, paper.height), 1);
    laid.DrawPage(canvas, 1);
    const PrintRect& content = laid.geometry().content;

    // Every column title, each inside the margins and readable at its size.
    for (int c = 0; c < kVisibleColumnCount; ++c) {
      // Each title must be drawn inside the content margins, and its measured width must fit its
      // cell, so scaling may not clip it.
      const test::RecordingCanvas::Text* title = canvas.Find(table.ColumnTitle(c));
      ASSERT_NE(title, nullptr) << c;
      EXPECT_GE(title->rect.left, content.left) << title->text;
      EXPECT_LE(title->rect.right, content.right) << title->text;
      EXPECT_LE(canvas.TextWidth(title->font, title->text), title->rect.width()) << title->text;
    }
    // The totals, the area total among them, under their columns.
    for (auto [total, column] : {std::pair{table.totalAreaText(), kColArea},
                                 std::pair{table.totalAmountText(), kColAmount}}) {
      const test::RecordingCanvas::Text* cell = nullptr;
      for (const auto& t : canvas.texts)
        if (t.text == total && t.rect.top > canvas.Find("IMG_0001.jpg")->rect.top) cell = &t;
      ASSERT_NE(cell, nullptr) << total;
      EXPECT_EQ(cell->rect.left, canvas.Find(table.ColumnTitle(column))->rect.left);
      EXPECT_LE(cell->rect.right, content.right);
    }
    for (const auto& l : canvas.lines) EXPECT_LE(std::max(l.x1, l.x2), content.right);

    // One factor for all: the widths keep their proportions (within the
    // rounding down of each), and a table that fits prints as it is.
    const ColumnFit& fit = laid.columnFit();
    EXPECT_EQ(fit.scaled, paper.scaled);
    for (int c = 0; c < kVisibleColumnCount; ++c) {
      // One factor for all columns, rounded down per column: width times the content width,
      // divided by 3375.
      const int expected = paper.scaled ? job.grid().width(c) * content.width() / 3375 : job.grid().width(c);
      EXPECT_EQ(fit.widths[static_cast<std::size_t>(c)], expected) << c;
    }
    if (!paper.scaled) {
      EXPECT_EQ(fit.bodyFont, (PrintFont{105, "宋体"}));
      // Unscaled, the path column starts after 1260 pixels of columns: 100 + 1260 × 2.5 = 3250.
      EXPECT_EQ(canvas.Find("文件路径")->rect.left, 100 + (50 + 200 + 200 + 9 * 90) * 5 / 2);
    }
  }
}

TEST(PrintGrid, CellsBeyondAColumnsListAreEmpty) {
  PrintGrid g;
  // A row added before any column is not kept: the later rows are again numbered from 0.
  EXPECT_EQ(g.AddRow("lost"), 0);  // no column yet
  // Position 5 on an empty grid lands at 0; then column a goes in front, so b moves to 1, and a's
  // negative width is stored as 0.
  EXPECT_EQ(g.AddColumn(5, "b", {}, 10), 0);
  EXPECT_EQ(g.AddColumn(0, "a", {}, -3), 0);
  EXPECT_EQ(g.title(1), "b");
  EXPECT_EQ(g.width(0), 0);
  EXPECT_EQ(g.AddRow("x"), 0);
  EXPECT_EQ(g.AddRow("y"), 1);
  // Out-of-range SetCell calls are ignored and out-of-range reads give empty text; row 0 has only
  // its first cell, so (0, 1) is empty.
  g.SetCell(1, 1, "y1");
  g.SetCell(0, 7, "ignored");
  g.SetCell(-1, 1, "ignored");
  EXPECT_EQ(g.rowCount(), 2);
  EXPECT_EQ(g.cell(0, 1), "");
  EXPECT_EQ(g.cell(1, 1), "y1");
  EXPECT_EQ(g.cell(9, 0), "");
  EXPECT_EQ(g.cell(0, -1), "");
  EXPECT_EQ(g.totalWidth(), 10);
}

}  // namespace
}  // namespace tabulon
