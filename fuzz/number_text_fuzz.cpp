// Numbers as cell texts and Config.dat values carry them: any bytes.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Whole numbers saturate at the limits of int as strtol does at those of long.
  std::string terminated(text.substr(0, text.find('\0')));
  errno = 0;
  const long expected = std::strtol(terminated.c_str(), nullptr, 10);
  if (tabulon::ParseInt(terminated) != std::clamp<long>(expected, INT_MIN, INT_MAX)) __builtin_trap();
  const double value = tabulon::ParseFiniteNumber(text);
  if (!std::isfinite(value)) __builtin_trap();
  const double raw = tabulon::ParseNumber(text);
  if (std::isfinite(raw) && raw != value) __builtin_trap();
  (void)tabulon::StartsWithNumber(text);
  (void)tabulon::FormatFixed(raw, static_cast<int>(size % 8));
  return 0;
}
