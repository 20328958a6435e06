#pragma once
// One row of the result table: nothing but its fifteen cell texts.

#include <array>
#include <string>

#include "core/table/result_columns.h"

namespace tabulon {

struct ResultRow {
  std::array<std::string, kResultColumnCount> cells;

  std::string& operator[](int column) { return cells[static_cast<std::size_t>(column)]; }
  const std::string& operator[](int column) const { return cells[static_cast<std::size_t>(column)]; }
};

}  // namespace tabulon
