/*
 * Turns arbitrary bytes and doubles into text for TSV and JSON output. Both escapers walk the
 * input one UTF-8 sequence at a time, using the length that DecodeUtf8 reports. A length of 0
 * marks a byte outside valid UTF-8, and only that one byte is consumed. Escapes spell bytes with
 * the upper-case hex table.
 */
#include "cli/output_text.h"

#include <charconv>
#include <cmath>

#include "core/text/utf8.h"

namespace tabulon::cli {
namespace {

const char kHex[] = "0123456789ABCDEF";

// A control character: C0 (below 0x20), DEL, or C1 (U+0080 to U+009F, which
// some terminals obey as well, U+009B being a control sequence introducer).
bool IsControl(std::string_view s, std::size_t i, std::size_t n) {
  auto u = static_cast<unsigned char>(s[i]);
  if (n == 1) return u < 0x20 || u == 0x7F;
  // A two-byte sequence is a C1 control when it is C2 followed by a byte below A0, i.e. U+0080 to
  // U+009F; longer sequences never count as controls here.
  return n == 2 && u == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
}

}  // namespace

std::string EscapeTsvField(std::string_view bytes) {
  std::string out;
  auto hexBytes = [&](std::string_view raw) {
    for (char b : raw) {
      auto u = static_cast<unsigned char>(b);
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  };
  for (std::size_t i = 0; i < bytes.size();) {
    char c = bytes[i];
    std::size_t n = DecodeUtf8(bytes.substr(i)).length;
    if (n == 0) {
      hexBytes(bytes.substr(i, 1));
      ++i;
      continue;
    }
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (IsControl(bytes, i, n)) {
      // ESC and its kin would drive the terminal that shows the output.
      hexBytes(bytes.substr(i, n));
    } else {
      out.append(bytes.substr(i, n));
    }
    i += n;
  }
  return out;
}

std::string JsonString(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size();) {
    auto u = static_cast<unsigned char>(bytes[i]);
    std::size_t n = DecodeUtf8(bytes.substr(i)).length;
    if (n == 0) {
      out += "\\udc";
      out += kHex[u >> 4];
      out += kHex[u & 15];
      ++i;
      continue;
    }
    if (u == '"') {
      out += "\\\"";
    } else if (u == '\\') {
      out += "\\\\";
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out.append(bytes.substr(i, n));
    }
    i += n;
  }
  out += '"';
  return out;
}

std::string ShortestNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  // to_chars without a format gives the shortest round-tripping text; 32 bytes hold any double
  // written this way.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace tabulon::cli
