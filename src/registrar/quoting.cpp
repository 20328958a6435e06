/*
 * Escapers for the places a program path is written into: desktop-entry Exec commands, key-file
 * values, shell words, Thunar commands and XML text, plus a UTF-8 check. Each walks the input byte
 * by byte into a fresh string; the Thunar form doubles '%' over the shell-quoted form.
 */
#include "registrar/quoting.h"

namespace tabulon::registrar {

std::string QuoteExecArgument(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Worked: /a$b%c becomes "/a\$b%%c"; the doubled % keeps Exec field-code expansion from
    // reading it as a code.
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  out += '"';
  return out;
}

std::string EscapeKeyFileValue(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case ' ':
        // Only a first blank becomes \s, since key-file readers drop leading whitespace from a
        // value.
        if (i == 0) out += "\\s"; else out += c;
        break;
      default: out += c;
    }
  }
  return out;
}

std::string QuoteForShell(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // A quote cannot stand inside single quotes: close, add an escaped quote, reopen, so it's
    // becomes 'it'\''s'.
    if (c == '\'') out += "'\\''"; else out += c;
  }
  out += '\'';
  return out;
}

std::string QuoteForThunarCommand(std::string_view text) {
  std::string out;
  for (char c : QuoteForShell(text)) {
    if (c == '%') out += '%';
    out += c;
  }
  return out;
}

std::string EscapeXmlText(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

bool IsPlainUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return false;
    if (c < 0x80) { ++i; continue; }
    std::size_t extra = 0;
    unsigned min = 0;
    unsigned code = 0;
    if ((c & 0xe0) == 0xc0) { extra = 1; min = 0x80; code = c & 0x1f; }
    else if ((c & 0xf0) == 0xe0) { extra = 2; min = 0x800; code = c & 0x0f; }
    else if ((c & 0xf8) == 0xf0) { extra = 3; min = 0x10000; code = c & 0x07; }
    else return false;
    // Fewer than extra bytes follow the lead byte: a truncated sequence.
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      // Worked: E4 B8 AD gives 0x4, then 0x138, then 0x4E2D, which is at least 0x800 and so
      // accepted.
      code = (code << 6) | (next & 0x3f);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
    if (code < min || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return false;
    // C1 control characters.
    if (code >= 0x80 && code < 0xa0) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace tabulon::registrar
