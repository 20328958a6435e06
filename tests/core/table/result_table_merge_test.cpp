// The one-pass merge against the row-by-row algorithm it replaces, on random tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "core/table/result_table.h"
#include "core/text/number_text.h"

namespace tabulon {
namespace {

// Row by row: every later row of equal size (either orientation, and equal folder
// path with the folder option) is folded into row h and deleted, until one would
// take row h past INT_MAX pieces: that row stays and holds the later ones.
void ReferenceMerge(std::vector<ResultRow>& rows, bool sameFolder, int areaDecimals, int amountDecimals) {
  for (std::size_t h = 0; h < rows.size(); ++h) {
    const std::string wh = rows[h][kColWidth], hh = rows[h][kColHeight], ph = rows[h][kColFolderPath];
    std::size_t i = h + 1;
    while (i < rows.size()) {
      const ResultRow& r = rows[i];
      bool same = (r[kColWidth] == wh && r[kColHeight] == hh) || (r[kColWidth] == hh && r[kColHeight] == wh);
      if (sameFolder && r[kColFolderPath] != ph) same = false;
      if (!same) {
        ++i;
        continue;
      }
      const int pieces = std::max(1, ParseInt(r[kColQuantity]));
      const long long q = static_cast<long long>(ParseInt(rows[h][kColQuantity])) + pieces;
      if (q > INT_MAX) break;
      rows[h][kColQuantity] = std::to_string(q);
      const double area = static_cast<double>(q) * (ParseNumber(r[kColArea]) / pieces);
      rows[h][kColArea] = FormatFixed(area, areaDecimals);
      rows[h][kColAmount] = FormatFixed(area * ParseNumber(rows[h][kColUnitPrice]), amountDecimals);
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i][kColNumber] = std::to_string(i + 1);
}

template <typename T, std::size_t N>
const T& Pick(std::mt19937& rng, const T (&pool)[N]) {
  return pool[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

TEST(ResultTableMerge, OnePassEqualsRowByRow) {
  // Small pools so that sizes, folders and orientations collide often; texts that
  // are equal as numbers but not as bytes ("10" and "10.00") must stay apart.
  const char* sizes[] = {"10.00", "15.00", "25.40", "38.10", "", "10", "0.25", "0.38"};
  const char* folders[] = {"/a", "/b", "/a/\xb2\xe2\xca\xd4", ""};
  const char* quantities[] = {"1", "1", "1", "1", "3", "0", "abc", " 2", "-3", "2147483647"};
  const char* prices[] = {"50.00", "30", "abc", "", "12.5"};
  const char* areas[] = {"0.0968", "0.0950", "", "1", "0.3", "2.5e-3"};

  std::mt19937 rng(20261212);
  for (int round = 0; round < 3000; ++round) {
    const bool sameFolder = round % 2 == 1;
    ResultTable table;
    table.SetAreaDecimals(std::uniform_int_distribution<int>(0, 6)(rng));
    table.SetAmountDecimals(std::uniform_int_distribution<int>(0, 2)(rng));
    const int n = std::uniform_int_distribution<int>(0, 40)(rng);
    for (int r = 0; r < n; ++r) {
      const std::size_t i = table.AddEmptyRow(Pick(rng, prices));
      table.SetCell(i, kColFileName, std::to_string(r) + ".jpg");
      table.SetCell(i, kColWidth, Pick(rng, sizes));
      table.SetCell(i, kColHeight, Pick(rng, sizes));
      table.SetCell(i, kColFolderPath, Pick(rng, folders));
      table.SetCell(i, kColQuantity, Pick(rng, quantities));
      table.SetCell(i, kColArea, Pick(rng, areas));
      table.SetCell(i, kColAmount, "7");
    }
    std::vector<ResultRow> expected;
    for (std::size_t i = 0; i < table.rowCount(); ++i) expected.push_back(table.row(i));
    ReferenceMerge(expected, sameFolder, table.areaDecimals(), table.amountDecimals());

    const std::size_t removed = sameFolder ? table.MergeSameSizeInFolder() : table.MergeSameSize();
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(table.rowCount(), expected.size());
    EXPECT_EQ(removed, static_cast<std::size_t>(n) - expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      for (int c = 0; c < kResultColumnCount; ++c)
        ASSERT_EQ(table.cell(i, c), expected[i][c]) << "row " << i << " column " << c;
  }
}

TEST(ResultTableMerge, LargeTableMergesInOnePass) {
  // 100,000 rows, half of them sharing 100 sizes: the row-by-row algorithm needs
  // minutes here. Correctness of the groups is checked by their quantities.
  ResultTable table;
  const int n = 100000;
  for (int r = 0; r < n; ++r) {
    const bool shared = r % 2 == 0;
    const double w = shared ? 10 + (r / 2) % 100 : 1000 + r;
    table.AddPictureRow("f", std::to_string(r), "/p", w, 20, 100, 200, 300, "50");
  }
  EXPECT_EQ(table.FinishBatch(MergeMode::SameSize), static_cast<std::size_t>(n / 2 - 100));
  ASSERT_EQ(table.rowCount(), static_cast<std::size_t>(n / 2 + 100));
  EXPECT_EQ(table.cell(0, kColQuantity), "500");
  EXPECT_EQ(table.cell(1, kColQuantity), "1");
  EXPECT_EQ(table.cell(table.rowCount() - 1, kColNumber), std::to_string(n / 2 + 100));
  EXPECT_EQ(table.totalQuantityText(), std::to_string(n));
}

}  // namespace
}  // namespace tabulon
