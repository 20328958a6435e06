#pragma once
// A customer list as a big print shop's grows: 600,000 customers in
// CustomInfo.dat (GB18030, CR LF), about 12 MB.

#include <string>

#include "core/text/gb18030.h"

namespace tabulon::bench {

inline constexpr int kCustomers = 600000;

// Customer i is "客户NNNNNN号" with the price (i % 900 + 100) ".50".
inline std::string CustomerName(int i) {
  std::string digits = std::to_string(i);
  return "客户" + std::string(6 - digits.size(), '0') + digits + "号";
}

inline std::string CustomerListBytes() {
  const std::string prefix = Utf8ToGb18030("客户");
  const std::string suffix = Utf8ToGb18030("号");
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(kCustomers) * 22);
  for (int i = 0; i < kCustomers; ++i) {
    std::string digits = std::to_string(i);
    bytes += prefix;
    bytes.append(6 - digits.size(), '0');
    bytes += digits;
    bytes += suffix;
    bytes += "\r\n";
    bytes += std::to_string(i % 900 + 100);
    bytes += ".50\r\n";
  }
  return bytes;
}

}  // namespace tabulon::bench
