// Config.dat as the profile reader sees it: any bytes, then reads and a write.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/settings/profile_file.h"
#include "core/text/gb18030.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto doc = tabulon::ProfileDocument::Parse(bytes);
  // Nothing set: the file comes back byte for byte.
  if (doc.Serialize() != bytes) __builtin_trap();
  (void)doc.Find("Setting", "AlertPix");
  doc.Set("Setting", "blMoney", "90");
  doc.Set("Setting", "PrintTile", "a\r\n[Setting]\rblMoney=1\n");
  auto again = tabulon::ProfileDocument::Parse(doc.Serialize());
  if (again.Find("setting", "BLMONEY") != std::string("90")) __builtin_trap();
  if (again.Find("Setting", "PrintTile") != std::string("a  [Setting] blMoney=1")) __builtin_trap();
  (void)tabulon::Utf8ToGb18030(bytes);
  (void)tabulon::ValidUtf8(bytes);
  return 0;
}
