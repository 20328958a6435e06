// Row operations of the result table: applying a unit price, deleting, clearing,
// adding an empty row.
#include "core/table/result_table.h"

#include "core/text/number_text.h"

namespace tabulon {

void ResultTable::ApplyPriceToSelectedRow(std::size_t index, std::string_view unitPrice) {
  if (index >= rows_.size()) return;
  ResultRow& row = rows_[index];
  row[kColUnitPrice] = std::string(unitPrice);
  // Priced on the area as displayed, not recomputed from the size.
  row[kColAmount] = AmountText(ParseFiniteNumber(row[kColArea]) * ParseFiniteNumber(unitPrice));
  UpdateTotals();
}

void ResultTable::ApplyPriceToAllRows(std::string_view unitPrice) {
  const double price = ParseFiniteNumber(unitPrice);
  for (ResultRow& row : rows_) {
    row[kColUnitPrice] = std::string(unitPrice);
    row[kColAmount] = AmountText(ParseFiniteNumber(row[kColArea]) * price);
  }
  UpdateTotals();
}

bool ResultTable::EraseRow(std::size_t index) {
  if (index >= rows_.size()) return false;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  if (index < rowColors_.size()) rowColors_.erase(rowColors_.begin() + static_cast<std::ptrdiff_t>(index));
  totalledRows_ = kTotalsStale;
  return true;
}

bool ResultTable::DeleteRow(std::size_t index) {
  if (!EraseRow(index)) return false;
  UpdateTotals();
  RenumberRows();
  return true;
}

void ResultTable::ClearTable() {
  rows_.clear();
  rows_.shrink_to_fit();
  UpdateTotals();
}

std::size_t ResultTable::AddEmptyRow(std::string unitPrice) {
  ResultRow& row = rows_.emplace_back();
  row[kColNumber] = std::to_string(rows_.size());
  row[kColQuantity].assign(1, '1');  // assign(): GCC 12 warns falsely on = "1"
  row[kColUnitPrice] = std::move(unitPrice);
  return rows_.size() - 1;
}

}  // namespace tabulon
