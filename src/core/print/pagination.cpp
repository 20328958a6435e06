/*
 * Splits rows into pages: each page holds the rows that fit below its header row, at least one,
 * with the first page's height given on its own.
 */
#include "core/print/pagination.h"

#include <algorithm>

namespace tabulon {

Pagination Paginate(int rowCount, int firstTableHeight, int laterTableHeight, int headerRowHeight,
                    int bodyRowHeight) {
  Pagination p;
  p.rowCount = std::max(rowCount, 0);
  const int body = std::max(bodyRowHeight, 1);
  p.firstRows = std::max((firstTableHeight - headerRowHeight) / body, 1);
  p.laterRows = std::max((laterTableHeight - headerRowHeight) / body, 1);
  if (p.rowCount <= p.firstRows) {
    p.pageCount = 1;
  } else {
    const int rest = p.rowCount - p.firstRows;
    p.pageCount = 1 + rest / p.laterRows + (rest % p.laterRows != 0 ? 1 : 0);
  }
  return p;
}

int Pagination::RowsOnPage(int page) const {
  if (page < 1 || page > pageCount) return 0;
  if (pageCount == 1) return rowCount;
  if (page == 1) return firstRows;
  if (page < pageCount) return laterRows;
  // With 50 rows, 20 on the first page and 25 on each later page, there are 3 pages, and the last
  // holds 50 − 25 − 20 = 5.
  return rowCount - laterRows * (page - 2) - firstRows;
}

int Pagination::FirstRowOfPage(int page) const {
  if (page <= 1) return 0;
  return firstRows + laterRows * (page - 2);
}

}  // namespace tabulon
