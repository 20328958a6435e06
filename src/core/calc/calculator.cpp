#include "core/calc/calculator.h"

#include <cmath>

#include "core/text/number_text.h"

namespace tabulon {

namespace {

constexpr double kCmPerInch = 2.54;
constexpr double kInchPerCm = 0.39370078740157477;
constexpr double kM2PerCm2 = 0.0001;

// From this magnitude on a double no longer holds a value to four decimals,
// and no print is that large: such a value, or an infinite one, is shown as
// out of range rather than as a number.
constexpr double kLargestShown = 1e11;

// A value that is undefined (0 / 0) shows as 0, as an empty box reads.
std::string Show(double value, int decimals) {
  if (std::isnan(value)) return FormatFixed(0.0, decimals);
  if (!(std::fabs(value) < kLargestShown)) return kCalcOutOfRange;
  return FormatFixed(value, decimals);
}

bool IsShown(double value) { return !(std::fabs(value) >= kLargestShown); }

// The total from the unrounded area, in this order; out of range with the area.
void SetTotal(CalcTexts& t, double area) {
  double quantity = ParseNumber(t.quantity);
  double price = ParseNumber(t.unitPrice);
  t.total = IsShown(area) ? Show(area * price * quantity, 2) : kCalcOutOfRange;
}

// Printed size in centimetres; without a resolution there is none, and the
// sizes show as 0.
double PrintedCm(double pixels, double resolution) {
  if (resolution == 0 || std::isnan(resolution)) return 0;
  return pixels / resolution * kCmPerInch;
}

}  // namespace

void Recalculate(CalcTexts& t, CalcMode mode) {
  switch (mode) {
    case CalcMode::FromPixels: {
      double pixelWidth = ParseNumber(t.pixelWidth);
      double pixelHeight = ParseNumber(t.pixelHeight);
      double resolution = ParseNumber(t.resolution);
      double width = PrintedCm(pixelWidth, resolution);
      double height = PrintedCm(pixelHeight, resolution);
      double area = height * width * kM2PerCm2;
      t.widthCm = Show(width, 2);
      t.heightCm = Show(height, 2);
      // An area from a size out of range is out of range too, even times 0.
      if (!IsShown(width) || !IsShown(height)) area = HUGE_VAL;
      t.area = Show(area, 4);
      SetTotal(t, area);
      break;
    }
    case CalcMode::FromSize: {
      double width = ParseNumber(t.widthCm);
      double height = ParseNumber(t.heightCm);
      double resolution = ParseNumber(t.resolution);
      double area = height * width * kM2PerCm2;
      if (!IsShown(width) || !IsShown(height)) area = HUGE_VAL;
      t.pixelWidth = Show(width * resolution * kInchPerCm, 0);
      t.pixelHeight = Show(height * resolution * kInchPerCm, 0);
      t.area = Show(area, 4);
      SetTotal(t, area);
      break;
    }
    case CalcMode::FromArea:
      // An area shown as out of range stays so in the total.
      SetTotal(t, t.area == kCalcOutOfRange ? HUGE_VAL : ParseNumber(t.area));
      break;
  }
}

}  // namespace tabulon
