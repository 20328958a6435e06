#include "core/scan/natural_order.h"

namespace tabulon {
namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Compares the digit runs starting at a[i] and b[j] by value, however long they
// are, and moves both indices past their runs.
int CompareNumbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
  while (i < a.size() && a[i] == '0') ++i;
  while (j < b.size() && b[j] == '0') ++j;
  std::size_t aStart = i, bStart = j;
  while (i < a.size() && IsDigit(static_cast<unsigned char>(a[i]))) ++i;
  while (j < b.size() && IsDigit(static_cast<unsigned char>(b[j]))) ++j;
  std::size_t aLen = i - aStart, bLen = j - bStart;
  if (aLen != bLen) return aLen < bLen ? -1 : 1;
  for (std::size_t k = 0; k < aLen; ++k) {
    if (a[aStart + k] != b[bStart + k]) return a[aStart + k] < b[bStart + k] ? -1 : 1;
  }
  return 0;
}

}  // namespace

int NaturalCompare(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[j]);
    if (IsDigit(ca) && IsDigit(cb)) {
      int c = CompareNumbers(a, i, b, j);
      if (c != 0) return c;
      continue;
    }
    // A digit against anything else: every digit sorts the same way against a
    // given non-digit, so the order stays transitive.
    ca = Lower(ca);
    cb = Lower(cb);
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool NaturalLess(std::string_view a, std::string_view b) {
  int c = NaturalCompare(a, b);
  if (c != 0) return c < 0;
  return a < b;
}

}  // namespace tabulon
