#include "core/text/number_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace tabulon {
namespace {

bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

struct Scanned {
  bool ok = false;
  double value = 0;
};

// Value of a numeral that from_chars found out of range: overflow gives infinity,
// underflow zero, as strtod does.
double OutOfRangeValue(std::string_view numeral) {
  std::size_t e = numeral.find_first_of("eEpP");
  bool negativeExponent = e != std::string_view::npos && e + 1 < numeral.size() &&
                          numeral[e + 1] == '-';
  return negativeExponent ? 0.0 : HUGE_VAL;
}

Scanned Scan(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // One sign only: from_chars would take a second minus as the numeral's own.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return {};
  std::string_view rest = text.substr(i);
  double value = 0;
  const char* first = rest.data();
  const char* last = rest.data() + rest.size();

  // "%lf" also takes hexadecimal floating numerals ("0x1.8p1"); from_chars wants
  // them without the prefix.
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
      (IsHexDigit(rest[2]) || (rest[2] == '.' && rest.size() > 3 && IsHexDigit(rest[3])))) {
    auto r = std::from_chars(first + 2, last, value, std::chars_format::hex);
    if (r.ec == std::errc::result_out_of_range)
      value = OutOfRangeValue(std::string_view(first + 2, static_cast<std::size_t>(r.ptr - first - 2)));
    return {true, negative ? -value : value};
  }

  auto r = std::from_chars(first, last, value, std::chars_format::general);
  if (r.ec == std::errc::invalid_argument) return {};
  if (r.ec == std::errc::result_out_of_range)
    value = OutOfRangeValue(std::string_view(first, static_cast<std::size_t>(r.ptr - first)));
  return {true, negative ? -value : value};
}

}  // namespace

double ParseNumber(std::string_view text) { return Scan(text).value; }

double ParseFiniteNumber(std::string_view text) {
  const double value = Scan(text).value;
  return std::isfinite(value) ? value : 0.0;
}

bool StartsWithNumber(std::string_view text) { return Scan(text).ok; }

std::string FormatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  // Largest double has 309 integer digits; the caller's decimals come on top.
  // The digits go to a scratch buffer first, so that the text keeps only its own
  // length (a table holds millions of these).
  const std::size_t size = static_cast<std::size_t>(decimals) + 330;
  char local[512];
  std::string scratch;
  char* first = local;
  if (size > sizeof local) {
    scratch.resize(size);
    first = scratch.data();
  }
  auto r = std::to_chars(first, first + size, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return {};
  return std::string(first, r.ptr);
}

std::string AsciiNumberText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // U+FF0B '＋', U+FF0D '－', U+FF0E '．' and U+FF10..U+FF19 are EF BC 8B..99;
    // their ASCII characters are 0x80 - 0x20 = 0x60 below the last byte.
    if (i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i]) == 0xEF &&
        static_cast<unsigned char>(utf8[i + 1]) == 0xBC) {
      const auto last = static_cast<unsigned char>(utf8[i + 2]);
      if (last == 0x8B || last == 0x8D || last == 0x8E || (last >= 0x90 && last <= 0x99)) {
        out.push_back(static_cast<char>(last - 0x60));
        i += 2;
        continue;
      }
    }
    out.push_back(utf8[i]);
  }
  return out;
}

int ParseInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate as a negative number so that LONG_MIN fits, then saturate like strtol.
  long acc = 0;
  bool overflow = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    int d = text[i] - '0';
    if (!overflow) {
      if (acc < (LONG_MIN + d) / 10) overflow = true;
      else acc = acc * 10 - d;
    }
  }
  long v;
  if (overflow) v = negative ? LONG_MIN : LONG_MAX;
  else if (!negative && acc == LONG_MIN) v = LONG_MAX;
  else v = negative ? acc : -acc;
  return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

}  // namespace tabulon
