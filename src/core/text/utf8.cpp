/*
 * Decodes, encodes and checks UTF-8: DecodeUtf8 reads one character from its lead and trail bits,
 * and IsValidUtf8 and ValidUtf8 walk a text with it, advancing by each returned length. ValidUtf8
 * checks the whole text first, so valid input is copied unchanged.
 */
#include "core/text/utf8.h"

namespace tabulon {

Utf8Char DecodeUtf8(std::string_view bytes) {
  if (bytes.empty()) return {};
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {1, lead};
  std::size_t length;
  char32_t cp;
  char32_t least;
  // The lead's high bits fix the length and the payload bits kept; for example, E4 B8 AD gives 4,
  // then 0x38 and 0x2D are shifted in, making U+4E2D.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (bytes.size() < length) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const auto trail = static_cast<unsigned char>(bytes[k]);
    if ((trail & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (trail & 0x3F);
  }
  // least rejects overlong forms: C0 80 decodes to 0, below the 0x80 that a two-byte form must
  // reach.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {length, cp};
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string FirstUtf8Chars(std::string_view text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool lead = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    // Cuts at the lead byte that would start character maxChars + 1, so continuation bytes stay
    // with their lead; for example, "aé" with maxChars 1 gives "a".
    if (lead && ++chars > maxChars) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = DecodeUtf8(bytes.substr(i)).length;
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Each byte that does not start a valid sequence becomes U+FFFD, and the next
// byte gets its own chance.
std::string ValidUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 16);
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = DecodeUtf8(bytes.substr(i)).length;
    if (n == 0) {
      out += kReplacementUtf8;
      // Only one byte is skipped, so a valid character right after a stray byte is still kept.
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace tabulon
