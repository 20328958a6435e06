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

// Recomputes the dependent texts. A value that is not finite (a resolution of 0
// or a number typed as "inf") is shown as 0 in its format.
void Recalculate(CalcTexts& texts, CalcMode mode);

}  // namespace tabulon
