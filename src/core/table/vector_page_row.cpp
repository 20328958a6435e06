/*
 * Page rows are named by appending kPageOpen, the page number and kPageClose to the file name;
 * RowFileName takes that suffix off again from the end, and only for rows whose pixel cell marks
 * them as vector pages.
 */
#include "core/table/vector_page_row.h"

#include <string_view>

namespace tabulon {
namespace {

constexpr std::string_view kPageOpen = " 第";
constexpr std::string_view kPageClose = "页";

}  // namespace

std::string PageRowName(std::string fileName, int page, int pageCount) {
  if (pageCount <= 1) return fileName;
  fileName += kPageOpen;
  fileName += std::to_string(page);
  fileName += kPageClose;
  return fileName;
}

bool IsVectorPageRow(const ResultRow& row) { return row[kColPixelSize] == kVectorPageText; }

// "海报.pdf 第12页" gives back "海报.pdf"; a name without the full suffix comes back unchanged.
std::string RowFileName(const ResultRow& row) {
  const std::string& name = row[kColFileName];
  if (!IsVectorPageRow(row)) return name;
  std::string_view rest(name);
  if (rest.size() < kPageClose.size() || rest.substr(rest.size() - kPageClose.size()) != kPageClose)
    return name;
  rest.remove_suffix(kPageClose.size());
  std::size_t digits = 0;
  while (digits < rest.size() && rest[rest.size() - 1 - digits] >= '0' && rest[rest.size() - 1 - digits] <= '9')
    ++digits;
  // It needs at least one ASCII digit and room for kPageOpen before it.
  if (digits == 0 || rest.size() < digits + kPageOpen.size()) return name;
  rest.remove_suffix(digits);
  if (rest.substr(rest.size() - kPageOpen.size()) != kPageOpen) return name;
  rest.remove_suffix(kPageOpen.size());
  return std::string(rest);
}

}  // namespace tabulon
