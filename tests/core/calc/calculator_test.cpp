/*
 * Table-driven test of Recalculate, which rewrites the nine text fields of a CalcTexts in place
 * according to a CalcMode. FromPixels goes from pixels and resolution to centimetres, FromSize
 * from centimetres to pixels, and FromArea from a typed area straight to the total. Each case
 * gives the texts before and after, compared as whole records.
 */
#include "core/calc/calculator.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tabulon {

// gtest finds PrintTo through argument-dependent lookup, so it must sit in the namespace of
// CalcTexts, not the anonymous one. It lets a failed comparison show both records field by field.
void PrintTo(const CalcTexts& t, std::ostream* os) {
  *os << "pixels " << t.pixelWidth << " x " << t.pixelHeight << " @ " << t.resolution << ", cm "
      << t.widthCm << " x " << t.heightCm << ", area " << t.area << ", " << t.quantity << " x "
      << t.unitPrice << " = " << t.total;
}

namespace {

// Arguments follow the field order of CalcTexts: pixel width, pixel height, resolution, width and
// height in cm, area, quantity, unit price, total.
CalcTexts Texts(const char* pw, const char* ph, const char* res, const char* wcm, const char* hcm,
                const char* area, const char* qty, const char* price, const char* total) {
  return {pw, ph, res, wcm, hcm, area, qty, price, total};
}

// First case: 3000 px at 300 dpi is 10 in = 25.40 cm, and 2000 px is 16.933 cm. The area in square
// metres is 0.254 × 0.16933 = 0.04301, and 0.04301 × 50 = 2.15. With quantity 100 the unrounded
// area gives 215.05 where 0.0430 would give 215.00. FromSize at 240 dpi: 30 cm / 2.54 × 240 =
// 2834.6, shown as 2835. Text is read like %lf, so " 1200px" is 1200 and "abc" is 0. Overflowing
// results show the out-of-range text instead of inf, nan or 0.
TEST(CalculatorTest, WorkedValues) {
  const struct {
    const char* name;
    CalcMode mode;
    CalcTexts before;
    // The whole record after the call, including fields that must stay as typed.
    CalcTexts after;
  } cases[] = {
      {"pixels to size and price", CalcMode::FromPixels,
       Texts("3000", "2000", "300", "", "", "0", "1", "50.00", "0"),
       Texts("3000", "2000", "300", "25.40", "16.93", "0.0430", "1", "50.00", "2.15")},
      {"size to pixels, the centimetres kept as typed", CalcMode::FromSize,
       Texts("", "", "240", "30", "20", "0", "1", "50.00", "0"),
       Texts("2835", "1890", "240", "30", "20", "0.0600", "1", "50.00", "3.00")},
      {"area alone changes only the total", CalcMode::FromArea,
       Texts("3000", "2000", "300", "25.40", "16.93", "2", "3", "50.00", "0"),
       Texts("3000", "2000", "300", "25.40", "16.93", "2", "3", "50.00", "300.00")},
      {"start texts", CalcMode::FromPixels, CalcTexts{},
       Texts("", "", "240", "0.00", "0.00", "0.0000", "1", "50.00", "0.00")},
      {"empty quantity", CalcMode::FromPixels,
       Texts("3000", "2000", "300", "", "", "0", "", "50.00", "2.15"),
       Texts("3000", "2000", "300", "25.40", "16.93", "0.0430", "", "50.00", "0.00")},
      {"a typed total is replaced", CalcMode::FromPixels,
       Texts("3000", "2000", "300", "", "", "0", "2", "50.00", "999"),
       Texts("3000", "2000", "300", "25.40", "16.93", "0.0430", "2", "50.00", "4.30")},
      {"total from the unrounded area", CalcMode::FromPixels,
       Texts("3000", "2000", "300", "", "", "0", "100", "50.00", "0"),
       Texts("3000", "2000", "300", "25.40", "16.93", "0.0430", "100", "50.00", "215.05")},
      {"numbers read as %lf reads them", CalcMode::FromPixels,
       Texts(" 1200px", "1800", "300dpi", "", "", "0", "2件", "abc", "0"),
       Texts(" 1200px", "1800", "300dpi", "10.16", "15.24", "0.0155", "2件", "abc", "0.00")},
      {"resolution 0 shows zeros, not inf or nan", CalcMode::FromPixels,
       Texts("3000", "2000", "0", "", "", "0", "1", "50.00", "0"),
       Texts("3000", "2000", "0", "0.00", "0.00", "0.0000", "1", "50.00", "0.00")},
      {"resolution not a number", CalcMode::FromPixels,
       Texts("3000", "0", "abc", "", "", "0", "1", "50.00", "0"),
       Texts("3000", "0", "abc", "0.00", "0.00", "0.0000", "1", "50.00", "0.00")},
      {"size at resolution 0 is 0 pixels", CalcMode::FromSize,
       Texts("", "", "0", "30", "20", "0", "1", "50.00", "0"),
       Texts("0", "0", "0", "30", "20", "0.0600", "1", "50.00", "3.00")},
      {"a typed infinity gives no inf", CalcMode::FromArea,
       Texts("", "", "240", "", "", "inf", "1", "50.00", "0"),
       Texts("", "", "240", "", "", "inf", "1", "50.00", "超出范围")},
      {"undefined values show as 0", CalcMode::FromPixels,
       Texts("nan", "2000", "300", "", "", "0", "1", "50.00", "0"),
       Texts("nan", "2000", "300", "0.00", "16.93", "0.0000", "1", "50.00", "0.00")},
      // A size too large to print is out of range, and so is everything made
      // from it, even an area with the other side 0; never a plausible 0.
      {"pixel width 1e20", CalcMode::FromPixels,
       Texts("1e20", "2000", "240", "", "", "0", "1", "50.00", "0"),
       Texts("1e20", "2000", "240", "超出范围", "21.17", "超出范围", "1", "50.00", "超出范围")},
      {"pixel width 1e20 with no height", CalcMode::FromPixels,
       Texts("1e20", "", "240", "", "", "0", "1", "50.00", "0"),
       Texts("1e20", "", "240", "超出范围", "0.00", "超出范围", "1", "50.00", "超出范围")},
      {"both sides overflow to infinity", CalcMode::FromPixels,
       Texts("1e300", "1e300", "240", "", "", "0", "1", "50.00", "0"),
       Texts("1e300", "1e300", "240", "超出范围", "超出范围", "超出范围", "1", "50.00", "超出范围")},
      {"an area in range times a huge price", CalcMode::FromPixels,
       Texts("3000", "2000", "300", "", "", "0", "1", "1e300", "0"),
       Texts("3000", "2000", "300", "25.40", "16.93", "0.0430", "1", "1e300", "超出范围")},
      {"centimetres too large for pixels", CalcMode::FromSize,
       Texts("", "", "240", "1e200", "20", "0", "1", "50.00", "0"),
       Texts("超出范围", "1890", "240", "1e200", "20", "超出范围", "1", "50.00", "超出范围")},
      {"an area shown out of range stays so", CalcMode::FromArea,
       Texts("", "", "240", "", "", "超出范围", "1", "50.00", "0"),
       Texts("", "", "240", "", "", "超出范围", "1", "50.00", "超出范围")},
      {"largest value still shown", CalcMode::FromArea,
       Texts("", "", "240", "", "", "1999999999", "1", "50.00", "0"),
       Texts("", "", "240", "", "", "1999999999", "1", "50.00", "99999999950.00")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, so the table entry is left intact for the trace and the comparison.
    CalcTexts texts = c.before;
    Recalculate(texts, c.mode);
    EXPECT_EQ(texts, c.after);
  }
}

}  // namespace
}  // namespace tabulon
