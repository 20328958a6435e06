#pragma once
// UTF-8, the encoding of every text in memory: reading one character, writing
// one, and checking bytes that should be UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace tabulon {

// U+FFFD, what stands for bytes that do not decode.
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

struct Utf8Char {
  std::size_t length = 0;  // 0: no valid sequence starts here
  char32_t codePoint = 0;
};

// The character at the start of bytes. Overlong forms, surrogates, values past
// U+10FFFF and sequences cut short are not valid.
Utf8Char DecodeUtf8(std::string_view bytes);

// Appends the UTF-8 form of a code point up to U+10FFFF.
void AppendUtf8(std::string& out, char32_t codePoint);

// The first maxChars characters of a UTF-8 text; a character starts at each byte
// that is not a continuation byte (so a stray byte counts as one).
std::string FirstUtf8Chars(std::string_view text, std::size_t maxChars);

bool IsValidUtf8(std::string_view bytes);

// The bytes as UTF-8, each byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view bytes);

}  // namespace tabulon
