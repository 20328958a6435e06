/*
 * Tests ResultTable through its public calls: cell texts, totals, merges, edits, prices, units,
 * decimals, colours and column titles. The parameterised WorkedValues suite takes each named case
 * from a table and runs its action on a fresh ResultTable. It then compares the row count, the
 * listed cells and, when given, the quantity, area and amount total texts, all as exact strings.
 * The other tests cover refused quantity edits, low-resolution colours, column titles, long cells
 * and totals kept current while rows are appended. Every case starts from AddPhoto, so its worked
 * numbers come from 0.254 m × 0.381 m = 0.096774 m² at a price of 50.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/table/result_table.h"
#include "core/text/number_text.h"
#include "support/locale_guard.h"

namespace tabulon {
namespace {

// A 25.40 x 38.10 cm picture of 3000 x 4500 pixels at 300 ppi.
void AddPhoto(ResultTable& t, const std::string& name = "a.jpg", const std::string& folder = "/photos",
              double w = 25.4, double h = 38.1, double dpi = 300, const std::string& price = "50.00") {
  // The pixel size is fixed at 3000 × 4500 and the folder name at "photos". Only the name, folder,
  // size, resolution and price vary between callers.
  t.AddPictureRow("photos", name, folder, w, h, 3000, 4500, dpi, price);
}

// One expected cell, compared with ResultTable::cell as an exact string, so "25.4" and "25.40"
// differ.
struct CellExpect {
  std::size_t row;
  int column;
  std::string text;
};

// A case whose act may also hold its own EXPECTs; those run once per locale pass. When totals is
// not empty it must hold three strings, because the test reads indexes 0 to 2.
struct WorkedCase {
  const char* name;
  std::function<void(ResultTable&)> act;
  std::size_t rows;
  std::vector<CellExpect> cells;
  // Quantity, area and amount totals; empty when the case does not recompute them.
  std::vector<std::string> totals;
};

// Found by googletest through argument-dependent lookup, so a failing parameter is shown by its
// name rather than as the raw bytes of the struct.
void PrintTo(const WorkedCase& c, std::ostream* os) { *os << c.name; }

class WorkedValues : public ::testing::TestWithParam<WorkedCase> {};

// Each pass builds a new table and runs act again, so no state carries over from the C-locale pass
// into the comma-locale pass.
TEST_P(WorkedValues, CellsAndTotals) {
  const WorkedCase& c = GetParam();
  // Every case runs under a comma locale too: cells keep their points.
  for (bool commaLocale : {false, true}) {
    SCOPED_TRACE(commaLocale ? "comma locale" : "C locale");
    // Empty for the C-locale pass. It is reset at the end of each loop iteration, so the comma
    // locale never outlives its pass.
    std::optional<test::LocaleGuard> guard;
    if (commaLocale) {
      guard.emplace(test::kCommaLocale);
      // Stops the case if the comma locale cannot be set, instead of letting the second pass
      // quietly repeat the first.
      ASSERT_TRUE(guard->ok());
    }
    ResultTable t;
    c.act(t);
    ASSERT_EQ(t.rowCount(), c.rows);
    for (const CellExpect& e : c.cells) {
      SCOPED_TRACE("row " + std::to_string(e.row) + " column " + std::to_string(e.column));
      EXPECT_EQ(t.cell(e.row, e.column), e.text);
    }
    if (!c.totals.empty()) {
      EXPECT_EQ(t.totalQuantityText(), c.totals[0]);
      EXPECT_EQ(t.totalAreaText(), c.totals[1]);
      EXPECT_EQ(t.totalAmountText(), c.totals[2]);
    }
  }
}

const WorkedCase kWorkedCases[] = {
    {"centimetres",
     [](ResultTable& t) {
       // 0.096774 m² is shown as 0.0968 with four area decimals, and 0.096774 × 50 = 4.8387 is
       // shown as 4.84.
       AddPhoto(t);
       t.FinishBatch(MergeMode::None);
     },
     1,
     {{0, kColNumber, "1"}, {0, kColFolderName, "photos"}, {0, kColFileName, "a.jpg"},
      {0, kColWidth, "25.40"}, {0, kColHeight, "38.10"}, {0, kColQuantity, "1"},
      {0, kColPixelSize, "3000×4500"}, {0, kColResolution, "300"}, {0, kColColorDepth, "24位"},
      {0, kColArea, "0.0968"}, {0, kColAmount, "4.84"}, {0, kColUnitPrice, "50.00"},
      {0, kColFolderPath, "/photos"}, {0, kColWidthCm, "25.40"}, {0, kColHeightCm, "38.10"}},
     {"1", "0.0968", "4.84"}},
    {"quantity edited to 3",
     [](ResultTable& t) {
       AddPhoto(t);
       // 3 × 0.096774 = 0.290322, shown as 0.2903; × 50 = 14.5161, shown as 14.52.
       EXPECT_EQ(t.CommitCellEdit(0, kColQuantity, "3"), EditEffect::RowAndTotals);
     },
     1,
     {{0, kColQuantity, "3"}, {0, kColArea, "0.2903"}, {0, kColAmount, "14.52"}},
     {"3", "0.2903", "14.52"}},
    {"inches from the centimetre columns",
     [](ResultTable& t) {
       // 25.4 / 2.54 = 10.00 and 38.1 / 2.54 = 15.00; the area column stays in square metres.
       t.SetUnit(DisplayUnit::Inch);
       AddPhoto(t);
     },
     1, {{0, kColWidth, "10.00"}, {0, kColHeight, "15.00"}, {0, kColArea, "0.0968"}}, {}},
    {"metres multiply the rounded texts",
     [](ResultTable& t) {
       // The sizes show as 0.25 and 0.38 m, and 0.25 × 0.38 = 0.0950, × 50 = 4.75, against 4.84 in
       // centimetres.
       t.SetUnit(DisplayUnit::Metre);
       AddPhoto(t);
       t.UpdateTotals();
     },
     1,
     {{0, kColWidth, "0.25"}, {0, kColHeight, "0.38"}, {0, kColArea, "0.0950"}, {0, kColAmount, "4.75"},
      {0, kColWidthCm, "25.40"}},
     {"1", "0.0950", "4.75"}},
    {"a unit change keeps the price of the unrounded area",
     [](ResultTable& t) {
       // The amount comes back to 4.84, not 4.75, so after the round trip it is computed from the
       // centimetre columns rather than the metre texts.
       AddPhoto(t);
       t.SetUnit(DisplayUnit::Metre);
       t.RefreshAllRows();
       t.SetUnit(DisplayUnit::Centimetre);
       t.RefreshAllRows();
     },
     1,
     {{0, kColWidth, "25.40"}, {0, kColArea, "0.0968"}, {0, kColAmount, "4.84"},
      {0, kColWidthCm, "25.40"}, {0, kColHeightCm, "38.10"}},
     {"1", "0.0968", "4.84"}},
    {"typed width is kept, then reformatted by a unit change",
     [](ResultTable& t) {
       // The typed "10" stays in the width cell and in the centimetre column until the refresh
       // reformats the display to "10.00".
       AddPhoto(t);
       t.CommitCellEdit(0, kColQuantity, "2");
       t.CommitCellEdit(0, kColWidth, "10");
       EXPECT_EQ(t.cell(0, kColWidth), "10");
       t.SetUnit(DisplayUnit::Metre);
       t.RefreshAllRows();
       t.SetUnit(DisplayUnit::Centimetre);
       t.RefreshAllRows();
     },
     1,
     // 2 x 10 x 38.10 cm = 0.0762 m² at 50.
     {{0, kColWidth, "10.00"}, {0, kColWidthCm, "10"}, {0, kColArea, "0.0762"}, {0, kColAmount, "3.81"}},
     {"2", "0.0762", "3.81"}},
    {"edit in metres stores centimetres",
     [](ResultTable& t) {
       // The height 0.5 m becomes 50.00 cm and the shown width 0.25 m becomes 25.00 cm, so 0.25 ×
       // 0.5 = 0.1250 m², × 50 = 6.25.
       t.SetUnit(DisplayUnit::Metre);
       AddPhoto(t);
       t.CommitCellEdit(0, kColHeight, "0.5");
     },
     // The width comes back from its metre text: 0.25 m is 25.00 cm.
     1,
     {{0, kColHeight, "0.5"}, {0, kColHeightCm, "50.00"}, {0, kColWidthCm, "25.00"}, {0, kColArea, "0.1250"},
      {0, kColAmount, "6.25"}},
     {"1", "0.1250", "6.25"}},
    {"typed amount only moves the totals",
     [](ResultTable& t) {
       // Totals: 4.84 + 7 = 11.84 for the amount, while the area total still counts both rows, 2 ×
       // 0.0968.
       AddPhoto(t);
       AddPhoto(t, "b.jpg");
       EXPECT_EQ(t.CommitCellEdit(1, kColAmount, "7"), EditEffect::Totals);
       EXPECT_EQ(t.CommitCellEdit(1, kColFileName, "c.jpg"), EditEffect::CellOnly);
     },
     2, {{1, kColAmount, "7"}, {1, kColArea, "0.0968"}, {1, kColFileName, "c.jpg"}}, {"2", "0.1936", "11.84"}},
    {"four rows merge, the rotated one too",
     [](ResultTable& t) {
       // The third row is rotated and still matches. The expected values follow from the shown
       // area text: 4 × 0.0968 = 0.3872, × 50 = 19.36. The unrounded 4 × 0.096774 would give
       // 19.35.
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg");
       AddPhoto(t, "3.jpg", "/photos", 38.1, 25.4);
       AddPhoto(t, "4.jpg");
       EXPECT_EQ(t.FinishBatch(MergeMode::SameSize), 3u);
     },
     1,
     {{0, kColNumber, "1"}, {0, kColFileName, "1.jpg"}, {0, kColWidth, "25.40"}, {0, kColQuantity, "4"},
      {0, kColArea, "0.3872"}, {0, kColAmount, "19.36"}},
     {"4", "0.3872", "19.36"}},
    {"metre mode merges sizes that show alike",
     [](ResultTable& t) {
       // 25.0 × 38.0 cm also shows as 0.25 × 0.38 m, so both rows merge: 2 × 0.0950 = 0.1900, × 50
       // = 9.50.
       t.SetUnit(DisplayUnit::Metre);
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg", "/photos", 25.0, 38.0);
       t.FinishBatch(MergeMode::SameSize);
     },
     1, {{0, kColQuantity, "2"}, {0, kColArea, "0.1900"}, {0, kColAmount, "9.50"}}, {"2", "0.1900", "9.50"}},
    {"centimetre mode keeps them apart",
     [](ResultTable& t) {
       // Totals: 0.096774 + 0.095 = 0.191774, shown as 0.1918, and 4.8387 + 4.75 = 9.5887, shown
       // as 9.59.
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg", "/photos", 25.0, 38.0);
       t.FinishBatch(MergeMode::SameSize);
     },
     2, {{1, kColNumber, "2"}, {1, kColQuantity, "1"}}, {"2", "0.1918", "9.59"}},
    {"empty rows merge with each other",
     [](ResultTable& t) {
       // Empty rows have equal empty sizes, so they merge with each other but not with the photo.
       // The quantity total counts all three pieces.
       AddPhoto(t);
       t.AddEmptyRow("50.00");
       t.AddEmptyRow("50.00");
       t.FinishBatch(MergeMode::SameSize);
     },
     2, {{1, kColNumber, "2"}, {1, kColQuantity, "2"}, {1, kColArea, "0.0000"}, {1, kColAmount, "0.00"}},
     {"3", "0.0968", "4.84"}},
    {"folder option merges only within one folder",
     [](ResultTable& t) {
       // Rows 1.jpg and 3.jpg share /a and merge into the first row, while 2.jpg in /b stays and
       // is renumbered 2.
       AddPhoto(t, "1.jpg", "/a");
       AddPhoto(t, "2.jpg", "/b");
       AddPhoto(t, "3.jpg", "/a");
       t.FinishBatch(MergeMode::SameSizeInFolder);
     },
     2, {{0, kColQuantity, "2"}, {0, kColFolderPath, "/a"}, {1, kColFileName, "2.jpg"}, {1, kColNumber, "2"}},
     {"3", "0.2904", "14.52"}},
    {"a later batch merges into earlier rows",
     [](ResultTable& t) {
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg");
       t.FinishBatch(MergeMode::SameSize);
       AddPhoto(t, "3.jpg");
       t.FinishBatch(MergeMode::SameSize);
     },
     1, {{0, kColQuantity, "3"}, {0, kColArea, "0.2904"}}, {"3", "0.2904", "14.52"}},
    {"merged row of several pieces adds them all",
     [](ResultTable& t) {
       // Row 1 holds 3 pieces with area 0.2903, so the merged row has 1 + 3 = 4 pieces; × 50 gives
       // 19.3533, shown as 19.35.
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg");
       t.CommitCellEdit(1, kColQuantity, "3");
       t.FinishBatch(MergeMode::SameSize);
     },
     // 4 pieces of 0.2903 / 3 m² each.
     1, {{0, kColQuantity, "4"}, {0, kColArea, "0.3871"}, {0, kColAmount, "19.35"}}, {"4", "0.3871", "19.35"}},
    {"price on the selected row uses the displayed area",
     [](ResultTable& t) {
       // 0.0968 × 100 = 9.68. Row index 7 does not exist, and that call changes no row and no
       // total.
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg");
       t.ApplyPriceToSelectedRow(1, "100");
       t.ApplyPriceToSelectedRow(7, "999");
     },
     2, {{0, kColAmount, "4.84"}, {1, kColUnitPrice, "100"}, {1, kColAmount, "9.68"}}, {"2", "0.1936", "14.52"}},
    {"price that is not a number prices all rows at 0",
     [](ResultTable& t) {
       // The text "abc" is kept as the price shown, but it is priced as 0.
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg");
       t.ApplyPriceToAllRows("abc");
     },
     2, {{0, kColUnitPrice, "abc"}, {0, kColAmount, "0.00"}, {1, kColAmount, "0.00"}}, {"2", "0.1936", "0.00"}},
    {"clearing resets the totals in their formats",
     [](ResultTable& t) {
       // After the clear, applying a price recomputes the totals over no rows, giving zero in each
       // total's own decimal format.
       AddPhoto(t);
       t.ClearTable();
       t.ApplyPriceToAllRows("30");
     },
     0, {}, {"0", "0.0000", "0.00"}},
    {"deleting a middle row renumbers",
     [](ResultTable& t) {
       // After the first delete only rows 0 and 1 remain, so deleting row 2 returns false.
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg");
       AddPhoto(t, "3.jpg");
       EXPECT_TRUE(t.DeleteRow(1));
       EXPECT_FALSE(t.DeleteRow(2));
     },
     2, {{0, kColNumber, "1"}, {1, kColNumber, "2"}, {1, kColFileName, "3.jpg"}}, {"2", "0.1936", "9.68"}},
    {"empty row has only number, quantity and price",
     [](ResultTable& t) {
       for (int i = 0; i < 7; ++i) AddPhoto(t);
       t.FinishBatch(MergeMode::None);
       EXPECT_EQ(t.AddEmptyRow("30"), 7u);
     },
     8,
     {{7, kColNumber, "8"}, {7, kColQuantity, "1"}, {7, kColUnitPrice, "30"}, {7, kColWidth, ""},
      {7, kColArea, ""}, {7, kColAmount, ""}},
     // Totals stay as they were before the empty row.
     {"7", "0.6776", "33.88"}},
    // "%lf" reads nan and inf; in computations they count as 0, as other non-numbers do.
    {"price nan or inf prices at 0",
     [](ResultTable& t) {
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg");
       t.ApplyPriceToAllRows("nan");
       t.ApplyPriceToSelectedRow(1, "-inf");
     },
     2, {{0, kColAmount, "0.00"}, {1, kColUnitPrice, "-inf"}, {1, kColAmount, "0.00"}},
     {"2", "0.1936", "0.00"}},
    {"quantity nan counts as 0",
     [](ResultTable& t) {
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg");
       t.CommitCellEdit(0, kColQuantity, "nan");
     },
     2, {{0, kColQuantity, "nan"}, {0, kColArea, "0.0000"}, {0, kColAmount, "0.00"}},
     {"1", "0.0968", "4.84"}},
    {"an area that overflows to inf counts as 0",
     [](ResultTable& t) {
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg");
       // 1e308 cm × 0.381 m overflows double to inf, which then counts as 0.
       t.CommitCellEdit(0, kColWidth, "1e308");
     },
     2, {{0, kColArea, "0.0000"}, {0, kColAmount, "0.00"}}, {"2", "0.0968", "4.84"}},
    {"an amount typed as inf counts as 0 in the total",
     [](ResultTable& t) {
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg");
       t.CommitCellEdit(0, kColAmount, "inf");
     },
     2, {{0, kColAmount, "inf"}}, {"2", "0.1936", "4.84"}},
    // Whole numbers never wrap (99999999999 once merged to 1215752193, and
    // 4294967296 plus one row to 1), nor are they cut at the limit of int (the
    // amount went with them): a row that would pass it stays a row of its own.
    {"huge quantities are neither wrapped nor cut by a merge",
     [](ResultTable& t) {
       // Each of these quantities already passes INT_MAX, so adding another row to it would pass
       // it too. All four rows stay with their texts unchanged.
       AddPhoto(t, "1.jpg");
       AddPhoto(t, "2.jpg");
       AddPhoto(t, "3.jpg", "/photos", 10, 15);
       AddPhoto(t, "4.jpg", "/photos", 10, 15);
       t.SetCell(0, kColQuantity, "99999999999");
       t.SetCell(2, kColQuantity, "4294967296");
       t.FinishBatch(MergeMode::SameSize);
     },
     4, {{0, kColQuantity, "99999999999"}, {1, kColQuantity, "1"}, {2, kColQuantity, "4294967296"},
         {3, kColQuantity, "1"}}, {}},
    {"merging past the limit of int starts a new row and keeps every amount",
     [](ResultTable& t) {
       // 2000000000 + 200000000 passes INT_MAX = 2147483647, so the second row stays apart. The
       // third row's 5 pieces fit into it, giving 200000005. The first row's amount is 2000000000
       // × 0.096774 × 50 = 9677400000.
       for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) AddPhoto(t, name);
       t.CommitCellEdit(0, kColQuantity, "2000000000");
       t.CommitCellEdit(1, kColQuantity, "200000000");
       t.CommitCellEdit(2, kColQuantity, "5");
       t.FinishBatch(MergeMode::SameSize);
     },
     2, {{0, kColQuantity, "2000000000"}, {0, kColAmount, "9677400000.00"},
         {1, kColQuantity, "200000005"}, {1, kColAmount, "967800024.19"}}, {}},
    {"decimals out of range are clamped",
     [](ResultTable& t) {
       // Area decimals are clamped to 6, showing 0.096774, and amount decimals to 0, showing
       // 4.8387 as 5.
       t.SetAreaDecimals(9);
       t.SetAmountDecimals(-1);
       AddPhoto(t);
       t.UpdateTotals();
     },
     1, {{0, kColArea, "0.096774"}, {0, kColAmount, "5"}}, {"1", "0.096774", "5"}},
    // 12.40 x 12.50 cm is 0.0155 m²: at 60 it costs 0.93 whatever the area shows.
    {"fewer area decimals leave the price alone",
     [](ResultTable& t) {
       AddPhoto(t, "a.jpg", "/photos", 12.4, 12.5, 300, "60");
       t.SetAreaDecimals(2);
       t.RefreshAllRows();
     },
     1, {{0, kColArea, "0.02"}, {0, kColAmount, "0.93"}}, {"1", "0.02", "0.93"}},
    {"inches and back leave the price alone",
     [](ResultTable& t) {
       // Going back to two amount decimals shows 4.84 again, so the amount is computed anew rather
       // than from the shown "4.8".
       AddPhoto(t);
       t.SetUnit(DisplayUnit::Inch);
       t.RefreshAllRows();
       EXPECT_EQ(t.cell(0, kColAmount), "4.84");
       t.SetAmountDecimals(1);
       t.RefreshAllRows();
       EXPECT_EQ(t.cell(0, kColAmount), "4.8");
       t.SetAmountDecimals(2);
       t.SetUnit(DisplayUnit::Centimetre);
       t.RefreshAllRows();
     },
     1, {{0, kColAmount, "4.84"}}, {"1", "0.0968", "4.84"}},
};

INSTANTIATE_TEST_SUITE_P(ResultTable, WorkedValues, ::testing::ValuesIn(kWorkedCases));

// A typed quantity the table cannot hold is refused and the cell keeps its
// text; anything up to the limit, and anything that counts as no pieces, is taken.
TEST(ResultTableEdits, QuantityAboveTheLimitIsRefused) {
  // The limit is INT_MAX. "1e10" and text after leading blanks are read as numbers and refused,
  // while -99999999999, nan and words are taken.
  const struct {
    const char* typed;
    EditEffect effect;
  } cases[] = {
      {"2147483647", EditEffect::RowAndTotals}, {"2147483648", EditEffect::Refused},
      {"42000000000", EditEffect::Refused},     {"1e10", EditEffect::Refused},
      {"  3000000000 pieces", EditEffect::Refused}, {"inf", EditEffect::Refused},
      {"12", EditEffect::RowAndTotals},         {"-99999999999", EditEffect::RowAndTotals},
      {"nan", EditEffect::RowAndTotals},        {"many", EditEffect::RowAndTotals},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ResultTable t;
    AddPhoto(t);
    // Starting from 7 rather than the added row's 1 makes a refusal visible as an unchanged cell.
    t.CommitCellEdit(0, kColQuantity, "7");
    EXPECT_EQ(t.CommitCellEdit(0, kColQuantity, c.typed), c.effect);
    EXPECT_EQ(t.cell(0, kColQuantity), c.effect == EditEffect::Refused ? "7" : c.typed);
    // QuantityFits gives the same answer as the edit, so callers can check a text before
    // committing it.
    EXPECT_EQ(QuantityFits(c.typed), c.effect != EditEffect::Refused);
  }
  // Other columns take any number.
  ResultTable t;
  AddPhoto(t);
  // The unit price takes 42000000000, so only the quantity column is checked against the limit.
  EXPECT_EQ(t.CommitCellEdit(0, kColUnitPrice, "42000000000"), EditEffect::RowAndTotals);
}

// With the threshold at 254, only the 72 ppi row and the empty row are coloured; a row at exactly
// 254 is not.
TEST(ResultTableColors, WarningIsStrictAndFollowsRows) {
  ResultTable t;
  t.SetAlertColor(true);
  t.SetAlertResolution(254);
  AddPhoto(t, "72.jpg", "/p", 25.4, 38.1, 72);
  AddPhoto(t, "254.jpg", "/p", 25.4, 38.1, 254);
  AddPhoto(t, "300.jpg", "/p", 25.4, 38.1, 300);
  t.AddEmptyRow("50.00");
  t.UpdateTotals();
  const bool expected[] = {true, false, false, true};
  for (std::size_t r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(t.RowColor(r).has_value(), expected[r]);
  }
  EXPECT_EQ(t.RowColor(0), kLowResolutionColor);

  // The colour map is rebuilt after a deletion: the colours move with their rows.
  t.DeleteRow(0);
  EXPECT_FALSE(t.RowColor(0).has_value());
  EXPECT_TRUE(t.RowColor(2).has_value());
  EXPECT_FALSE(t.RowColor(3).has_value());

  // Marking with the alert off removes every colour, not only those of rows that changed.
  t.SetAlertColor(false);
  t.MarkLowResolutionRows();
  for (std::size_t r = 0; r < t.rowCount(); ++r) EXPECT_FALSE(t.RowColor(r).has_value());
}

// AlertPix=2147483648 once read as INT_MIN and coloured no row, while
// 2147483647 coloured all.
TEST(ResultTableColors, WarningResolutionBeyondIntColoursEveryRow) {
  // Each text goes through ParseInt, and the 300 ppi row must stay coloured for each of them.
  ResultTable t;
  t.SetAlertColor(true);
  AddPhoto(t);
  for (const char* text : {"2147483647", "2147483648", "99999999999999999999"}) {
    SCOPED_TRACE(text);
    t.SetAlertResolution(ParseInt(text));
    t.MarkLowResolutionRows();
    EXPECT_TRUE(t.RowColor(0).has_value());
  }
}

// Width and height titles follow the unit, while the area title stays in square metres. An unknown
// unit setting such as "feet" gives centimetres.
TEST(ResultTableTitles, FollowTheUnit) {
  ResultTable t;
  EXPECT_EQ(t.ColumnTitle(kColWidth), "宽(cm)");
  t.SetUnit(DisplayUnit::Inch);
  EXPECT_EQ(t.ColumnTitle(kColWidth), "宽(inch)");
  EXPECT_EQ(t.ColumnTitle(kColHeight), "高(inch)");
  EXPECT_EQ(t.ColumnTitle(kColArea), "面积(㎡)");
  EXPECT_EQ(DisplayUnitFromSetting("feet"), DisplayUnit::Centimetre);
}

TEST(ResultTableCells, LongCellsAreReadWhole) {
  // A price with 300 leading blanks still counts in full.
  ResultTable t;
  AddPhoto(t, "a.jpg", "/p", 25.4, 38.1, 300, std::string(300, ' ') + "50");
  t.UpdateTotals();
  EXPECT_EQ(t.cell(0, kColAmount), "4.84");
  t.ApplyPriceToAllRows(std::string(300, ' ') + "100");
  EXPECT_EQ(t.totalAmountText(), "9.68");
}

}  // namespace
}  // namespace tabulon

namespace tabulon {
namespace {

// Totals kept current while a scan appends rows equal those of a full walk, and
// a removed row is never counted from the old sums.
TEST(ResultTableTotals, AppendedRowsGiveTheTotalsOfAFullWalk) {
  // The totals from the appended-row update are compared with a full UpdateTotals, and both must
  // give the same texts.
  ResultTable t;
  t.SetAlertColor(true);
  AddPhoto(t, "1.jpg");
  t.UpdateTotalsOfAppendedRows();
  EXPECT_EQ(t.totalAmountText(), "4.84");
  // 10 × 15 cm is 0.015 m², which at 60 costs 0.90.
  AddPhoto(t, "2.jpg", "/photos", 10, 15, 72, "60");
  AddPhoto(t, "3.jpg", "/photos", 12.4, 12.5, 300, "60");
  t.UpdateTotalsOfAppendedRows();
  const std::string quantity = t.totalQuantityText(), area = t.totalAreaText(), amount = t.totalAmountText();
  EXPECT_EQ(quantity, "3");
  // The appended-row update also marks colours: the 72 ppi row is coloured and the 300 ppi row is
  // not.
  EXPECT_TRUE(t.RowColor(1).has_value());
  EXPECT_FALSE(t.RowColor(2).has_value());
  t.UpdateTotals();
  EXPECT_EQ(t.totalAreaText(), area);
  EXPECT_EQ(t.totalAmountText(), amount);

  // A row goes and another comes: the count is the same, the sums are not.
  ASSERT_TRUE(t.EraseRow(0));
  AddPhoto(t, "4.jpg", "/photos", 10, 15, 300, "60");
  t.UpdateTotalsOfAppendedRows();
  EXPECT_EQ(t.totalQuantityText(), "3");
  EXPECT_EQ(t.totalAmountText(), "2.73");  // 0.90 + 0.93 + 0.90, without the 4.84
  // After the erase, the 72 ppi row 2.jpg has moved to index 0, and its colour moved with it.
  EXPECT_TRUE(t.RowColor(0).has_value());

  // A totalled cell written directly is counted anew as well.
  t.SetCell(0, kColQuantity, "5");
  t.UpdateTotalsOfAppendedRows();
  // 5 + 1 + 1 = 7: the changed cell replaces its old count of 1 instead of adding to it.
  EXPECT_EQ(t.totalQuantityText(), "7");
}

}  // namespace
}  // namespace tabulon
