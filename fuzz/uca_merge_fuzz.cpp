// A user's Thunar uca.xml as ambrel sees it: any bytes, then our action added
// and removed. Whatever is added must read back as exactly one action of ours,
// and removing it must give back the user's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "registrar/folder_action.h"
#include "registrar/uca_document.h"

using namespace tabulon::registrar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  UcaLayout layout;
  const bool readable = ScanUcaDocument(bytes, layout);
  bool had_ours = false;
  if (readable) {
    for (const auto& action : layout.actions) {
      if (action.begin >= action.end || action.end > bytes.size()) __builtin_trap();
      had_ours = had_ours || action.unique_id == kActionId;
    }
    if (layout.root_close >= bytes.size()) __builtin_trap();
  }

  std::string added;
  const bool put = PutUcaAction(bytes, kActionId, BuildThunarAction("/opt/t'a b/tabulon"), added);
  if (put != readable) __builtin_trap();
  if (!put) return 0;
  if (!ScanUcaDocument(added, layout)) __builtin_trap();
  int ours = 0;
  for (const auto& action : layout.actions) ours += action.unique_id == kActionId;
  if (ours != 1) __builtin_trap();

  std::string removed;
  if (RemoveUcaAction(added, kActionId, removed) != UcaRemoval::Removed) __builtin_trap();
  if (!had_ours && removed != bytes) __builtin_trap();
  std::string again;
  if (RemoveUcaAction(removed, kActionId, again) != UcaRemoval::NotFound) __builtin_trap();
  return 0;
}
