/*
 * Valid UTF-8 passes unchanged; anything else is decoded as GB18030.
 */
#include "core/text/gb18030.h"

namespace tabulon {

std::string DisplayTextFromBytes(std::string_view bytes) {
  return IsValidUtf8(bytes) ? std::string(bytes) : Gb18030ToUtf8(bytes);
}

}  // namespace tabulon
