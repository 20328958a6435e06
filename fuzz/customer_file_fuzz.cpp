// CustomInfo.dat: any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/customers/customer_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto records = tabulon::ParseCustomerList(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (records.size() > size / 2 + 1) __builtin_trap();
  return 0;
}
