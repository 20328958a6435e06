#pragma once
// The program's own text files (settings, customers, text export) are GB18030:
// byte-identical to GBK for every GBK character, and nothing is lost outside it.
// In memory every text is UTF-8.

#include <string>
#include <string_view>

#include "core/text/utf8.h"

namespace tabulon {

// GB18030 bytes to UTF-8. Bytes that do not decode become U+FFFD, except a lone
// 0x80, which is "€" as in code page 936.
std::string Gb18030ToUtf8(std::string_view bytes);

// UTF-8 to GB18030 bytes. Invalid UTF-8 sequences are written as U+FFFD.
std::string Utf8ToGb18030(std::string_view utf8);

// Text to show for bytes that should be text but may not be UTF-8 (file names from
// archives made on Chinese systems are GBK): valid UTF-8 as it is, else decoded
// as GB18030.
std::string DisplayTextFromBytes(std::string_view bytes);

}  // namespace tabulon
