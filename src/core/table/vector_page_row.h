#pragma once
// The names of the rows of a vector file's pages, and the way back from a row
// to its file.

#include <string>

#include "core/table/result_row.h"

namespace tabulon {

// The row name of page `page` of a file of pageCount pages: the file name and
// " 第N页" when the file has several pages ("海报.pdf 第2页"), else the file name.
std::string PageRowName(std::string fileName, int page, int pageCount);

// A row of a vector file's page: its pixel-size cell says so.
bool IsVectorPageRow(const ResultRow& row);

// The name of the file a row was measured from: the file name cell, without the
// page of a vector page row.
std::string RowFileName(const ResultRow& row);

}  // namespace tabulon
