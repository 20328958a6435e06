/*
 * Decides which table columns are numeric, checks whether a text is a plain decimal and counts its
 * decimals, measures the screen width of UTF-8 text, and rewrites text into what a workbook cell's
 * XML may hold, up to a limit of code points. The width and cell-text helpers walk their input
 * with DecodeUtf8 and treat an undecodable byte (length 0) as one unit: one column in
 * DisplayWidth, one U+FFFD in WorkbookCellText. The functions share no state.
 */
#include "core/export/export_cells.h"

#include <cstdint>

#include "core/table/result_columns.h"
#include "core/text/utf8.h"

namespace tabulon {

bool IsNumericExportColumn(int column) {
  switch (column) {
    case kColNumber:
    case kColAmount:
    case kColWidth:
    case kColHeight:
    case kColQuantity:
    case kColResolution:
    case kColArea:
    case kColUnitPrice:
      return true;
    default:
      return false;
  }
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) ||   // Hangul Jamo initials
         (c >= 0x2E80 && c <= 0x303E) ||   // CJK radicals, punctuation
         (c >= 0x3041 && c <= 0x33FF) ||   // kana, bopomofo, CJK compatibility (㎡)
         (c >= 0x3400 && c <= 0x4DBF) ||   // CJK extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||   // CJK unified ideographs
         (c >= 0xA000 && c <= 0xA4CF) ||   // Yi
         (c >= 0xAC00 && c <= 0xD7A3) ||   // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||   // CJK compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||   // CJK compatibility forms
         (c >= 0xFF00 && c <= 0xFF60) ||   // full-width forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||
         (c >= 0x1F300 && c <= 0x1F64F) ||  // pictographs, emoticons
         (c >= 0x20000 && c <= 0x3FFFD);    // CJK extensions B and beyond
}

}  // namespace

// Accepts an optional minus, integer digits, then an optional point with digits, and requires the
// text to end there; for example "-4.84" gives negative, one integer digit, two decimals and three
// significant digits, so the result is 2.
std::optional<int> PlainDecimalPlaces(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') negative = true, ++i;
  std::size_t intStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  std::size_t intDigits = i - intStart;
  if (intDigits == 0) return std::nullopt;
  // A leading zero is refused only when more integer digits follow, so "0.5" passes and "007" does
  // not.
  if (intDigits > 1 && text[intStart] == '0') return std::nullopt;
  int decimals = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    std::size_t fracStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == fracStart) return std::nullopt;
    decimals = static_cast<int>(i - fracStart);
  }
  if (i != text.size()) return std::nullopt;

  // Significant digits: from the first non-zero digit on.
  std::size_t significant = 0;
  bool seenNonZero = false;
  // Counting starts after the minus and skips the point; in "0.0968" the zeros before the 9 are
  // not counted, giving 3 significant digits.
  for (char c : text.substr(intStart)) {
    if (!IsDigit(c)) continue;
    if (c != '0') seenNonZero = true;
    if (seenNonZero) ++significant;
  }
  if (significant > 15) return std::nullopt;
  // For "-0.00" no digit is non-zero, so the text stays a text instead of becoming a number that
  // loses its sign.
  if (negative && !seenNonZero) return std::nullopt;  // "-0.00" would show without its sign
  return decimals;
}

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto [len, cp] = DecodeUtf8(utf8.substr(i));
    // An undecodable byte counts as one column and advances by one byte, so the loop always makes
    // progress.
    if (len == 0) {
      ++width;
      ++i;
      continue;
    }
    width += IsWide(cp) ? 2 : 1;
    i += len;
  }
  return width;
}

std::string WorkbookCellText(std::string_view utf8, std::size_t maxCodePoints, bool* cut) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t count = 0;
  std::size_t i = 0;
  // The loop stops once maxCodePoints code points are written, and an undecodable byte counts as
  // one of them.
  for (; i < utf8.size() && count < maxCodePoints; ++count) {
    auto [len, cp] = DecodeUtf8(utf8.substr(i));
    if (len == 0) {
      len = 1;
      cp = 0xFFFD;
    } else if ((cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || cp == 0xFFFE ||
               cp == 0xFFFF) {
      cp = 0xFFFD;  // not allowed in XML 1.0
    }
    AppendUtf8(out, cp);
    i += len;
  }
  // cut is true when input bytes remain unread; for example "abcd" with a limit of 3 gives "abc"
  // and true, and any non-empty text with a limit of 0 gives an empty text and true.
  if (cut) *cut = i < utf8.size();
  return out;
}

}  // namespace tabulon
