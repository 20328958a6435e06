#include "core/settings/table_settings.h"

namespace tabulon {

void ApplyTableSettings(ResultTable& table, const MainSettings& settings) {
  table.SetUnit(settings.unit);
  table.SetAreaDecimals(settings.areaDecimals);
  table.SetAmountDecimals(settings.amountDecimals);
  table.SetAlertColor(settings.alertColor);
  table.SetAlertResolution(settings.alertResolution);
}

std::string UnitPriceForNewRows(std::string_view price) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < price.size(); ++i) {
    const bool lead = (static_cast<unsigned char>(price[i]) & 0xC0) != 0x80;
    if (lead && ++chars > kUnitPriceMaxChars) return std::string(price.substr(0, i));
  }
  return std::string(price);
}

}  // namespace tabulon
