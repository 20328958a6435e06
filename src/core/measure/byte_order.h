/*
 * Reads little- and big-endian unsigned 16- and 32-bit integers at a byte offset of a string_view,
 * with no bounds check.
 */
#pragma once
// Fixed-width integers from raw header bytes. Callers check the length first.

#include <cstdint>
#include <string_view>

namespace tabulon {

// Going through unsigned char keeps bytes of 0x80 and above from sign-extending. The 32-bit result
// keeps a shift by 24 within range.
inline std::uint32_t ByteAt(std::string_view b, std::size_t i) {
  return static_cast<unsigned char>(b[i]);
}
// Example: the bytes 34 12 give 0x1234 here and 0x3412 from Be16.
inline std::uint16_t Le16(std::string_view b, std::size_t i) {
  return static_cast<std::uint16_t>(ByteAt(b, i) | ByteAt(b, i + 1) << 8);
}
inline std::uint32_t Le32(std::string_view b, std::size_t i) {
  return ByteAt(b, i) | ByteAt(b, i + 1) << 8 | ByteAt(b, i + 2) << 16 | ByteAt(b, i + 3) << 24;
}
inline std::uint16_t Be16(std::string_view b, std::size_t i) {
  return static_cast<std::uint16_t>(ByteAt(b, i) << 8 | ByteAt(b, i + 1));
}
inline std::uint32_t Be32(std::string_view b, std::size_t i) {
  return ByteAt(b, i) << 24 | ByteAt(b, i + 1) << 16 | ByteAt(b, i + 2) << 8 | ByteAt(b, i + 3);
}

}  // namespace tabulon
