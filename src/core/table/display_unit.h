#pragma once
// The display unit of widths and heights, as the settings key "dw" names it.

#include <string_view>

namespace tabulon {

enum class DisplayUnit { Centimetre = 0, Metre = 1, Inch = 2 };

struct DisplayUnitInfo {
  DisplayUnit unit;
  std::string_view settingText;  // value of "dw"
  double factorFromCm;
  std::string_view widthTitle;   // column 4
  std::string_view heightTitle;  // column 5
};

inline constexpr DisplayUnitInfo kDisplayUnits[] = {
    {DisplayUnit::Centimetre, "厘米(cm)", 1.0, "宽(cm)", "高(cm)"},
    {DisplayUnit::Metre, "米(m)", 0.01, "宽(m)", "高(m)"},
    {DisplayUnit::Inch, "英寸(inch)", 0.39370078740157477, "宽(inch)", "高(inch)"},
};

inline const DisplayUnitInfo& UnitInfo(DisplayUnit unit) {
  return kDisplayUnits[static_cast<int>(unit)];
}

// The setting text compared byte for byte; an unknown text means centimetres.
inline DisplayUnit DisplayUnitFromSetting(std::string_view text) {
  for (const auto& info : kDisplayUnits)
    if (info.settingText == text) return info.unit;
  return DisplayUnit::Centimetre;
}

}  // namespace tabulon
