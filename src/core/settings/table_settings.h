#pragma once
// Applying the stored settings to a result table, and the unit price rule for new
// rows: one home for what the main window and tabulon-cli scan both do.

#include <string>
#include <string_view>

#include "core/settings/app_settings.h"
#include "core/table/result_table.h"

namespace tabulon {

// Unit, decimals and the low-resolution warning of settings go to table.
void ApplyTableSettings(ResultTable& table, const MainSettings& settings);

// The merge mode the two merge options give.
inline MergeMode MergeModeOf(const MainSettings& settings) {
  return MergeModeFromOptions(settings.mergeSameSize, settings.mergeSameFolder);
}

// New rows keep at most this many characters (code points) of a unit price.
inline constexpr std::size_t kUnitPriceMaxChars = 49;
// price (UTF-8) cut to kUnitPriceMaxChars characters.
std::string UnitPriceForNewRows(std::string_view price);

}  // namespace tabulon
