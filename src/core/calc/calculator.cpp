#include "core/calc/calculator.h"

#include <cmath>

#include "core/text/number_text.h"

namespace tabulon {

namespace {

constexpr double kCmPerInch = 2.54;
constexpr double kInchPerCm = 0.39370078740157477;
constexpr double kM2PerCm2 = 0.0001;

// A resolution of 0 makes sizes infinite or undefined; they show as 0, and so do
// the area and total computed from them.
std::string Show(double value, int decimals) {
  return FormatFixed(std::isfinite(value) ? value : 0.0, decimals);
}

// The total from the unrounded area, in this order.
void SetTotal(CalcTexts& t, double area) {
  double quantity = ParseNumber(t.quantity);
  double price = ParseNumber(t.unitPrice);
  t.total = Show(area * price * quantity, 2);
}

}  // namespace

void Recalculate(CalcTexts& t, CalcMode mode) {
  switch (mode) {
    case CalcMode::FromPixels: {
      double pixelWidth = ParseNumber(t.pixelWidth);
      double pixelHeight = ParseNumber(t.pixelHeight);
      double resolution = ParseNumber(t.resolution);
      double width = pixelWidth / resolution * kCmPerInch;
      double height = pixelHeight / resolution * kCmPerInch;
      double area = height * width * kM2PerCm2;
      t.widthCm = Show(width, 2);
      t.heightCm = Show(height, 2);
      t.area = Show(area, 4);
      SetTotal(t, area);
      break;
    }
    case CalcMode::FromSize: {
      double width = ParseNumber(t.widthCm);
      double height = ParseNumber(t.heightCm);
      double resolution = ParseNumber(t.resolution);
      double area = height * width * kM2PerCm2;
      t.pixelWidth = Show(width * resolution * kInchPerCm, 0);
      t.pixelHeight = Show(height * resolution * kInchPerCm, 0);
      t.area = Show(area, 4);
      SetTotal(t, area);
      break;
    }
    case CalcMode::FromArea:
      SetTotal(t, ParseNumber(t.area));
      break;
  }
}

}  // namespace tabulon
