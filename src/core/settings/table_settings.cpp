/*
 * Pushes the loaded unit, decimal counts and alert settings onto a result table, and caps a unit
 * price for new rows at kUnitPriceMaxChars UTF-8 characters.
 */
#include "core/settings/table_settings.h"

#include "core/text/utf8.h"

namespace tabulon {

void ApplyTableSettings(ResultTable& table, const MainSettings& settings) {
  table.SetUnit(settings.unit);
  table.SetAreaDecimals(settings.areaDecimals);
  table.SetAmountDecimals(settings.amountDecimals);
  table.SetAlertColor(settings.alertColor);
  table.SetAlertResolution(settings.alertResolution);
}

std::string UnitPriceForNewRows(std::string_view price) {
  return FirstUtf8Chars(price, kUnitPriceMaxChars);
}

}  // namespace tabulon
