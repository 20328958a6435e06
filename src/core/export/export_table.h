#pragma once
// What an export writes: the visible columns of the result table under their
// current titles, the cell texts as shown and the totals as the labels show them.
// The caller picks the columns; the exporters recompute nothing.

#include <string>
#include <vector>

namespace tabulon {

struct ExportTable {
  std::vector<int> columns;          // exported columns (ResultColumn 0..12), in order
  std::vector<std::string> titles;   // their current titles, one per exported column
  std::vector<int> widths = {};      // their widths in the list, in screen pixels (printing)
  std::vector<std::vector<std::string>> rows;  // per row, one text per exported column
  std::string totalQuantity;         // the totals as the labels show them
  std::string totalArea;
  std::string totalAmount;
  std::string customerName;          // the chosen customer; may be empty
};

}  // namespace tabulon
