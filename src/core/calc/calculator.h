#pragma once
// The size and price calculator: nine texts, and the recalculation run when one
// of them is left. Numbers are read as "%lf" reads them (0 when a text holds
// none) and written in fixed formats, as the boxes show them.

#include <string>

namespace tabulon {

struct CalcTexts {
  std::string pixelWidth;
  std::string pixelHeight;
  std::string resolution = "240";  // pixels per inch
  std::string widthCm;
  std::string heightCm;
  std::string area = "0";          // square metres
  std::string quantity = "1";
  std::string unitPrice = "50.00"; // yuan per square metre
  std::string total = "0";         // yuan

  bool operator==(const CalcTexts&) const = default;
};

enum class CalcMode {
  FromPixels,  // pixel size and resolution give printed size, area and total
  FromSize,    // printed size and resolution give pixel size, area and total
  FromArea,    // area gives the total; nothing else changes
};

// What a box shows for a value too large to print, or infinite.
inline constexpr const char* kCalcOutOfRange = "超出范围";

// Recomputes the dependent texts. Without a resolution (0 or no number) the
// printed sizes are 0; a value that is infinite or too large to print shows
// kCalcOutOfRange, and so does every value computed from it.
void Recalculate(CalcTexts& texts, CalcMode mode);

}  // namespace tabulon
