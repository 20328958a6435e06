#include "core/print/column_fit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/print/recording_canvas.h"

namespace tabulon {
namespace {

// One column: its width, its title and the text of its one body cell. On the
// recording canvas a CJK character is 37 wide at 10.5 points, an ASCII one 19.
struct Column {
  int width;
  std::string title;
  std::string cell;
};

struct FitCase {
  const char* name;
  std::vector<Column> columns;
  int available;
  std::vector<int> widths;  // printed
  int fontSize;             // header and body, 105 unless the text is scaled
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class ColumnFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(ColumnFitTable, ScalesByOneFactorOnlyWhenTooWide) {
  const FitCase& c = GetParam();
  PrintGrid grid;
  for (const Column& col : c.columns) grid.AddColumn(grid.columnCount(), col.title, {}, col.width);
  grid.AddRow(c.columns.empty() ? std::string() : c.columns[0].cell);
  for (std::size_t i = 1; i < c.columns.size(); ++i) grid.SetCell(0, static_cast<int>(i), c.columns[i].cell);

  test::RecordingCanvas canvas;
  const PrintFont header{105, "宋体"}, body{105, "宋体"};
  const ColumnFit fit = FitColumns(grid, c.available, header, body, canvas);
  EXPECT_EQ(fit.widths, c.widths);
  EXPECT_EQ(fit.headerFont, (PrintFont{c.fontSize, "宋体"}));
  EXPECT_EQ(fit.bodyFont, (PrintFont{c.fontSize, "宋体"}));
  int total = 0;
  for (int w : fit.widths) total += w;
  EXPECT_LE(total, c.available);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ColumnFitTable,
    ::testing::Values(
        FitCase{"fits_with_room", {{500, "A", "1"}, {300, "B", "2"}}, 1900, {500, 300}, 105},
        FitCase{"fits_exactly", {{1000, "A", "1"}, {900, "B", "2"}}, 1900, {1000, 900}, 105},
        // Twice as wide: every column halves; "12" (38) still fits 500.
        FitCase{"short_texts_keep_their_size", {{2000, "A", "12"}, {1800, "B", "12"}}, 1900, {1000, 900}, 105},
        // "面积" (74) fits 100 but not 50: the text halves with the columns.
        FitCase{"cell_cut_by_narrowing", {{100, "", "面积"}, {3700, "", ""}}, 1900, {50, 1850}, 52},
        FitCase{"title_cut_by_narrowing", {{100, "数量", ""}, {3700, "", ""}}, 1900, {50, 1850}, 52},
        // A path that never fitted its column is clipped as before and does
        // not shrink the text of the whole table.
        FitCase{"text_that_never_fitted", {{100, "", "/home/shop/orders"}, {3700, "", ""}}, 1900, {50, 1850}, 105},
        // One factor, rounded down for each column: 1900 / 2850.
        FitCase{"uneven_factor", {{950, "", ""}, {950, "", ""}, {950, "", ""}}, 1900, {633, 633, 633}, 105},
        FitCase{"hidden_column_stays_hidden", {{0, "A", "1"}, {3800, "B", "2"}}, 1900, {0, 1900}, 105},
        FitCase{"no_columns", {}, 1900, {}, 105}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tabulon
