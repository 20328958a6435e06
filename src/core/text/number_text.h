#pragma once
// Numbers live as cell texts. These read and write them the way the C conversions
// "%lf", "%.Nlf" and atoi do, but independent of the process locale: a cell "25.40"
// is 25.4 and 4.84 is written "4.84" whatever LC_NUMERIC says.

#include <string>
#include <string_view>

namespace tabulon {

// Reads a double as sscanf("%lf") does: leading white space skipped, one optional
// sign, the longest numeric prefix taken (decimal or hexadecimal, inf, nan); 0 when
// there is none (a second sign, as in "--5", leaves none).
double ParseNumber(std::string_view text);

// The value a cell counts with in computations: ParseNumber's, but a value that
// is not finite ("nan", "inf", a numeral beyond the range of double) is 0, as a
// text without a number is. ParseNumber itself keeps reading what "%lf" reads.
double ParseFiniteNumber(std::string_view text);

// True when the text, after leading white space, starts with a number "%lf" accepts.
bool StartsWithNumber(std::string_view text);

// A number typed with a Chinese input method comes in full-width forms ("６０",
// "２５．４"): the full-width digits, point, plus and minus of a UTF-8 text become
// their ASCII characters; every other byte stays as it is.
std::string AsciiNumberText(std::string_view utf8);

// Writes a double as printf("%.*f", decimals, value) does: correctly rounded
// (round half to even on the exact binary value). Negative decimals count as 0.
std::string FormatFixed(double value, int decimals);

// Reads an int as atoi does: white space, optional sign, decimal digits; 0 when
// there are none. Values beyond the range of int saturate at INT_MIN or INT_MAX,
// as strtol does at the limits of long (never wrapping).
int ParseInt(std::string_view text);

}  // namespace tabulon
