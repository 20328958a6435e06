#pragma once
// A JPEG with an EXIF thumbnail: an APP1 "Exif" block whose IFD1 points at the
// thumbnail's bytes, put right after the main picture's SOI marker.

#include <cstdint>
#include <string>

namespace tabulon::test {

// A little-endian TIFF block: an empty IFD0, then IFD1 with the thumbnail's
// offset and length, then the thumbnail. offsetShift moves the stored offset
// (to point it past the end).
inline std::string ExifWithThumbnail(const std::string& thumbnail, std::uint32_t offsetShift = 0) {
  std::string tiff;
  auto u16 = [&](std::uint32_t v) { tiff += static_cast<char>(v & 0xFF); tiff += static_cast<char>((v >> 8) & 0xFF); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  tiff += "II";
  u16(42);
  u32(8);                      // IFD0 at 8
  u16(0);                      // IFD0: no entries
  u32(14);                     // IFD1 at 14
  u16(2);                      // IFD1: two entries
  const std::uint32_t dataAt = 14 + 2 + 2 * 12 + 4;
  u16(0x0201); u16(4); u32(1); u32(dataAt + offsetShift);               // JPEGInterchangeFormat
  u16(0x0202); u16(4); u32(1); u32(static_cast<std::uint32_t>(thumbnail.size()));  // ...Length
  u32(0);                      // no further IFD
  tiff += thumbnail;
  return std::string("Exif\0\0", 6) + tiff;
}

inline std::string WithApp1(const std::string& jpeg, const std::string& app1Payload) {
  const std::size_t length = app1Payload.size() + 2;
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>((length >> 8) & 0xFF);
  segment += static_cast<char>(length & 0xFF);
  segment += app1Payload;
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

}  // namespace tabulon::test
