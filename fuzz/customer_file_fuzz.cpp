// CustomInfo.dat and imported customer lists: any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/customers/customer_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)tabulon::CheckCustomerListBytes(bytes);
  auto records = tabulon::ParseCustomerList(bytes);
  if (records.size() > size / 2 + 1) __builtin_trap();
  // What is read is what a save writes back: the same records after a reload.
  auto again = tabulon::ParseCustomerList(tabulon::FormatCustomerList(records));
  if (again.size() != records.size()) __builtin_trap();
  for (std::size_t i = 0; i < records.size(); ++i)
    if (again[i].name != records[i].name || again[i].price != records[i].price) __builtin_trap();
  return 0;
}
