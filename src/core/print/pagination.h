#pragma once
// How the rows of a print job fall onto pages: a fixed number on the first page
// (below the title bar), a fixed number on every later page, the rest on the last.

namespace tabulon {

struct Pagination {
  int rowCount = 0;    // rows of the grid, totals row included
  int firstRows = 1;   // rows that fit the first page's table
  int laterRows = 1;   // rows that fit a later page's table
  int pageCount = 1;

  // Rows printed on page (1-based); 0 outside the job.
  int RowsOnPage(int page) const;
  // Index of the first row printed on page (1-based).
  int FirstRowOfPage(int page) const;
};

// Table heights, header row height and body row height in tenths of a
// millimetre; bodyRowHeight must be at least 1. A table too small for one row
// still takes one row per page, so every row is printed somewhere.
Pagination Paginate(int rowCount, int firstTableHeight, int laterTableHeight, int headerRowHeight,
                    int bodyRowHeight);

}  // namespace tabulon
