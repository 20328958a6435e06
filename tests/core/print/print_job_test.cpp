#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "core/print/print_from_table.h"
#include "core/print/print_job.h"
#include "core/table/result_columns.h"
#include "core/print/recording_canvas.h"

namespace tabulon {
namespace {

using test::RecordingCanvas;

constexpr int kA4Width = 2100, kA4Height = 2970;

// A job as the print command builds it, with n numbered table rows.
PrintJobInput Input(int rows, int rowHeight = 55) {
  PrintJobInput in;
  for (int c = 0; c < kVisibleColumnCount; ++c) {
    in.table.columns.push_back(c);
    in.table.titles.push_back(std::string(kResultColumns[static_cast<std::size_t>(c)].title));
    in.table.widths.push_back(c == 0 ? 40 : 60);  // 100 + 12 x 150: just the 1900 of A4
  }
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < kVisibleColumnCount; ++c)
      cells.push_back(c == 0 ? std::to_string(r + 1) : "r" + std::to_string(r + 1) + "c" + std::to_string(c));
    in.table.rows.push_back(cells);
  }
  in.table.totalAmount = "1234.50";
  in.table.totalQuantity = "17";
  in.table.totalArea = "3.2100";
  in.table.customerName = "星光影楼";
  in.title = "对账单";
  in.footer = "某某图文 电话 123";
  in.bodyRowHeight = rowHeight;
  return in;
}

TEST(PrintJobLayout, ReferenceA4PageGeometry) {
  PrintJob job = BuildPrintJob(Input(100));
  RecordingCanvas canvas;
  EXPECT_EQ(job.LayOutPages(canvas, kA4Width, kA4Height), 3);
  const PrintGeometry& g = job.geometry();
  EXPECT_EQ(g.content, (PrintRect{100, 200, 2000, 2770}));
  EXPECT_EQ(g.titleBar, (PrintRect{100, 200, 2000, 300}));
  EXPECT_EQ(g.firstTable, (PrintRect{100, 350, 2000, 2770}));
  EXPECT_EQ(g.laterTable, (PrintRect{100, 250, 2000, 2770}));
  EXPECT_EQ(g.footerBand, (PrintRect{100, 2770, 2000, 2840}));
  EXPECT_EQ(job.headerRowHeight(), 57);
  EXPECT_EQ(job.bodyRowHeight(), 55);
  const Pagination& p = job.pagination();
  EXPECT_EQ(p.rowCount, 101);
  EXPECT_EQ(p.firstRows, 42);
  EXPECT_EQ(p.laterRows, 44);
  EXPECT_EQ(p.RowsOnPage(1), 42);
  EXPECT_EQ(p.RowsOnPage(2), 44);
  EXPECT_EQ(p.RowsOnPage(3), 15);
  EXPECT_EQ(p.FirstRowOfPage(3), 86);
}

struct PaginationCase {
  const char* name;
  int tableRows;       // list rows; the totals row comes on top
  int rowHeight;       // the print row height setting
  int pages;
  std::vector<int> rowsPerPage;
};

void PrintTo(const PaginationCase& c, std::ostream* os) { *os << c.name; }

class PaginationTable : public ::testing::TestWithParam<PaginationCase> {};

TEST_P(PaginationTable, RowsPerPage) {
  const PaginationCase& c = GetParam();
  PrintJob job = BuildPrintJob(Input(c.tableRows, c.rowHeight));
  RecordingCanvas canvas;
  ASSERT_EQ(job.LayOutPages(canvas, kA4Width, kA4Height), c.pages);
  int sum = 0;
  for (int p = 1; p <= c.pages; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(job.pagination().RowsOnPage(p), c.rowsPerPage[static_cast<std::size_t>(p - 1)]);
    EXPECT_EQ(job.pagination().FirstRowOfPage(p), sum);
    sum += job.pagination().RowsOnPage(p);
  }
  EXPECT_EQ(sum, c.tableRows + 1);
  EXPECT_EQ(job.pagination().RowsOnPage(c.pages + 1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    A4, PaginationTable,
    ::testing::Values(
        PaginationCase{"reference_100_rows", 100, 55, 3, {42, 44, 15}},
        PaginationCase{"empty_table", 0, 55, 1, {1}},
        PaginationCase{"exactly_first", 41, 55, 1, {42}},
        PaginationCase{"first_plus_one_totals_alone", 42, 55, 2, {42, 1}},
        PaginationCase{"later_page_exactly_full", 42 + 44 - 1, 55, 2, {42, 44}},
        PaginationCase{"one_more_than_two_full_pages", 42 + 44, 55, 3, {42, 44, 1}},
        // -1: the body row is as high as the measured header row (57):
        // (2420 - 57) / 57 = 41, (2520 - 57) / 57 = 43.
        PaginationCase{"measured_row_height", 100, -1, 3, {41, 43, 17}},
        // 0, below -1 and above 300 print at the default 55, not 0.1 mm high.
        PaginationCase{"zero_row_height", 100, 0, 3, {42, 44, 15}},
        PaginationCase{"negative_row_height", 100, -7, 3, {42, 44, 15}},
        PaginationCase{"row_taller_than_range", 100, 100000, 3, {42, 44, 15}},
        // The tallest row of the range: (2420 - 57) / 300 = 7, (2520 - 57) / 300 = 8.
        PaginationCase{"tallest_row_height", 20, 300, 3, {7, 8, 6}}),
    [](const ::testing::TestParamInfo<PaginationCase>& param) { return std::string(param.param.name); });

TEST(Paginate, DegeneratePagesStillPlaceEveryRow) {
  // A header taller than the table: one row per page rather than none.
  Pagination p = Paginate(5, 100, 100, 200, 55);
  EXPECT_EQ(p.firstRows, 1);
  EXPECT_EQ(p.laterRows, 1);
  EXPECT_EQ(p.pageCount, 5);
  EXPECT_EQ(Paginate(0, 2420, 2520, 57, 55).pageCount, 1);
}

TEST(PrintJobLayout, LaysOutAgainForAnotherPaper) {
  PrintJob job = BuildPrintJob(Input(100));
  RecordingCanvas canvas;
  EXPECT_EQ(job.LayOutPages(canvas, kA4Width, kA4Height), 3);
  // A4 landscape: first table 350 to 1900, (1550 - 57) / 55 = 27 rows, later 28.
  EXPECT_EQ(job.LayOutPages(canvas, kA4Height, kA4Width), 4);
  EXPECT_EQ(job.pagination().firstRows, 27);
  EXPECT_EQ(job.pagination().laterRows, 28);
  EXPECT_EQ(job.geometry().content.right, kA4Height - 100);
  // A3 portrait: 4200 high.
  EXPECT_EQ(job.LayOutPages(canvas, 2970, 4200), 2);
  // The header row is measured once per job.
  EXPECT_EQ(canvas.measured, 1);

  // A paper whose table is lower than one 30 mm row still prints a row a page:
  // the first table runs from 350 to 600, less the header row of 57.
  PrintJob tall = BuildPrintJob(Input(2, 300));
  EXPECT_EQ(tall.LayOutPages(canvas, kA4Width, 800), 3);
  EXPECT_EQ(tall.bodyRowHeight(), 250 - 57);
}

TEST(FormatPageLine, FillsPageAndCount) {
  EXPECT_EQ(FormatPageLine(kPageLineFormat, 2, 3), "第2页  共3页");
  EXPECT_EQ(FormatPageLine("%d/%d %d %% %s", 1, 9), "1/9 %d % %s");
  EXPECT_EQ(FormatPageLine("页", 1, 1), "页");
  EXPECT_EQ(FormatPageLine("%", 1, 1), "%");
}

// Texts drawn inside the vertical band [top, bottom).
std::vector<std::string> TextsIn(const RecordingCanvas& canvas, int top, int bottom) {
  std::vector<std::string> out;
  for (const auto& t : canvas.texts)
    if (t.rect.top >= top && t.rect.top < bottom) out.push_back(t.text);
  return out;
}

TEST(PrintJobDrawing, TitleOnFirstPageHeaderAndPageLineOnEvery) {
  PrintJob job = BuildPrintJob(Input(100));
  RecordingCanvas canvas;
  ASSERT_EQ(job.LayOutPages(canvas, kA4Width, kA4Height), 3);
  const PrintGeometry& g = job.geometry();

  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    canvas.Clear();
    job.DrawPage(canvas, page);
    const RecordingCanvas::Text* title = canvas.Find("对账单");
    const RecordingCanvas::Text* customer = canvas.Find("客户名称:星光影楼");
    if (page == 1) {
      ASSERT_NE(title, nullptr);
      EXPECT_EQ(title->rect, g.titleBar);
      EXPECT_EQ(title->font, (PrintFont{220, "黑体"}));
      EXPECT_EQ(title->align, (PrintAlign{PrintHAlign::Center, PrintVAlign::Center}));
      ASSERT_NE(customer, nullptr);
      EXPECT_EQ(customer->rect, g.titleBar);
      EXPECT_EQ(customer->align, (PrintAlign{PrintHAlign::Left, PrintVAlign::Bottom}));
      EXPECT_EQ(customer->font, (PrintFont{105, "宋体"}));
    } else {
      EXPECT_EQ(title, nullptr);
      EXPECT_EQ(customer, nullptr);
    }

    const int top = page == 1 ? g.firstTable.top : g.laterTable.top;
    const RecordingCanvas::Text* header = canvas.Find("序号");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->rect, (PrintRect{100, top, 200, top + 57}));
    const RecordingCanvas::Text* path = canvas.Find("文件路径");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->rect.left, 100 + 100 + 11 * 150);

    const RecordingCanvas::Text* pageLine = canvas.Find("第" + std::to_string(page) + "页  共3页");
    ASSERT_NE(pageLine, nullptr);
    EXPECT_EQ(pageLine->rect, g.footerBand);
    EXPECT_EQ(pageLine->font, (PrintFont{120, "宋体"}));
    const RecordingCanvas::Text* footer = canvas.Find("某某图文 电话 123");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->align, (PrintAlign{PrintHAlign::Right, PrintVAlign::Bottom}));

    // Rows of this page, and no others: page 2 holds rows 43 to 86.
    const int first = job.pagination().FirstRowOfPage(page);
    const int rows = job.pagination().RowsOnPage(page);
    const std::string firstNumber = std::to_string(first + 1);
    const RecordingCanvas::Text* firstCell = canvas.Find(firstNumber);
    ASSERT_NE(firstCell, nullptr);
    EXPECT_EQ(firstCell->rect, (PrintRect{100, top + 57, 200, top + 57 + 55}));
    if (first > 0) {
      EXPECT_EQ(canvas.Find(std::to_string(first)), nullptr);
    }
    if (page < 3) {
      EXPECT_EQ(canvas.Find(std::to_string(first + rows + 1)), nullptr);
    }

    // Grid: rows + 2 horizontal lines, 14 vertical ones, all as wide / tall as the table.
    int horizontal = 0, vertical = 0;
    const int bottom = top + 57 + rows * 55;
    for (const auto& l : canvas.lines) {
      if (l.y1 == l.y2) {
        ++horizontal;
        EXPECT_EQ(l.x1, 100);
        EXPECT_EQ(l.x2, 100 + 100 + 12 * 150);
      } else {
        ++vertical;
        EXPECT_EQ(l.y1, top);
        EXPECT_EQ(l.y2, bottom);
      }
    }
    EXPECT_EQ(horizontal, rows + 2);
    EXPECT_EQ(vertical, 14);
  }

  // The totals row is the last row of the last page, its totals under their columns.
  const RecordingCanvas::Text* totals = canvas.Find("合计:");
  ASSERT_NE(totals, nullptr);
  const int lastRowTop = g.laterTable.top + 57 + 14 * 55;
  EXPECT_EQ(totals->rect.top, lastRowTop);
  EXPECT_EQ(TextsIn(canvas, lastRowTop, lastRowTop + 1),
            (std::vector<std::string>{"合计:", "1234.50", "17", "3.2100"}));
  EXPECT_EQ(canvas.Find("1234.50")->rect.left, 100 + 100 + 2 * 150);
}

TEST(PrintJobDrawing, EmptyTableIsOnePageWithHeaderAndTotals) {
  PrintJobInput in = Input(0);
  in.title.clear();
  in.table.customerName.clear();
  in.footer.clear();
  PrintJob job = BuildPrintJob(in);
  RecordingCanvas canvas;
  ASSERT_EQ(job.LayOutPages(canvas, kA4Width, kA4Height), 1);
  job.DrawPage(canvas, 1);
  EXPECT_NE(canvas.Find("序号"), nullptr);
  EXPECT_NE(canvas.Find("合计:"), nullptr);
  EXPECT_NE(canvas.Find("第1页  共1页"), nullptr);
  // With no title the title bar holds the customer line alone; an empty footer draws nothing.
  const RecordingCanvas::Text* customer = canvas.Find("客户名称:");
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(customer->rect, job.geometry().titleBar);
  int inTitleBar = 0;
  for (const auto& t : canvas.texts) inTitleBar += t.rect == job.geometry().titleBar;
  EXPECT_EQ(inTitleBar, 1);
  for (const auto& t : canvas.texts) EXPECT_FALSE(t.text.empty());
  EXPECT_EQ(canvas.lines.size(), 3u + 14u);

  canvas.Clear();
  job.DrawPage(canvas, 2);
  job.DrawPage(canvas, 0);
  EXPECT_TRUE(canvas.texts.empty());
  EXPECT_TRUE(canvas.lines.empty());
}

TEST(PrintJobDrawing, TableWiderThanThePageIsScaledToFit) {
  PrintJobInput in = Input(3);
  for (int& w : in.table.widths) w = 200;  // 13 x 50 mm = 650 mm on a 210 mm page
  PrintJob job = BuildPrintJob(in);
  RecordingCanvas canvas;
  job.LayOutPages(canvas, kA4Width, kA4Height);
  job.DrawPage(canvas, 1);
  // Each column 500 x 1900 / 6500 = 146 wide; "文件路径" (148) fitted 500 but not
  // 146, so the text is scaled by the same factor: 105 x 1900 / 6500 = 30.
  const RecordingCanvas::Text* path = canvas.Find("文件路径");
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->rect, (PrintRect{100 + 12 * 146, 350, 100 + 13 * 146, 407}));
  EXPECT_EQ(path->font, (PrintFont{30, "宋体"}));
  EXPECT_EQ(canvas.Find("r1c12")->font, (PrintFont{30, "宋体"}));
  for (const auto& l : canvas.lines) EXPECT_LE(std::max(l.x1, l.x2), 2000);

  // On A3 across (4000 between the margins) the columns are scaled less, and
  // every text still fits at full size.
  job.LayOutPages(canvas, 4200, 2970);
  EXPECT_EQ(job.columnFit().widths, std::vector<int>(13, 307));
  EXPECT_EQ(job.columnFit().bodyFont.size, 105);
}

}  // namespace
}  // namespace tabulon
