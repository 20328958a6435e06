#pragma once
// UTF-8 <-> UTF-16 for the Windows version of Tabulon: the core keeps UTF-8 text,
// the Windows API takes UTF-16.

#include <string>
#include <string_view>

namespace tabulon {

// Invalid input becomes U+FFFD, never an empty or cut result.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace tabulon
