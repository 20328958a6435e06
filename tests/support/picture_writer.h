#pragma once
// Builds the bytes of small picture files with known headers, for tests, fuzz
// seeds and the benchmark corpus. JPEG and WebP go through their libraries;
// the other formats are written field by field.

#include <cstdint>
#include <string>

namespace tabulon::test {

// A TIFF-structured EXIF block (without the "Exif\0\0" prefix). Resolutions of 0
// are left out; unit 0 leaves out ResolutionUnit. IFD1 with a thumbnail is added
// when thumbnailBytes > 0.
struct ExifLayout {
  double xRes = 0, yRes = 0;
  int unit = 0;
  double ifd1XRes = 0, ifd1YRes = 0;
  int ifd1Unit = 0;
  std::size_t thumbnailBytes = 0;
  bool bigEndian = false;
  std::size_t makerNoteBytes = 0;  // filler entry, to make camera-sized blocks
  std::size_t makeBytes = 6;        // length of the Make text, stored before the resolutions
};
std::string MakeExif(const ExifLayout& layout);

struct JpegLayout {
  int width = 64, height = 48;
  int components = 3;       // 1 grey, 3 colour, 4 CMYK
  bool progressive = false;
  bool jfif = true;
  int densityUnit = 1;
  int xDensity = 72, yDensity = 72;
  std::string exif;          // written as APP1 "Exif\0\0" + exif when not empty
  std::size_t iccBytes = 0;  // colour profile in APP2 markers
  std::size_t app13Bytes = 0;  // Photoshop-style metadata in APP13 markers
  // Encoded at the size above, then SOF rewritten to this size (0: unchanged) and
  // the scan padded with filler: a big picture's header without encoding one.
  int claimedWidth = 0, claimedHeight = 0;
  std::size_t padScanTo = 0;
};
std::string MakeJpeg(const JpegLayout& layout);

struct PngLayout {
  std::uint32_t width = 40, height = 30;
  bool phys = false;
  std::uint32_t xPpm = 0, yPpm = 0;
  int unit = 1;
  std::size_t textBytes = 0;  // a tEXt chunk before IDAT
  std::size_t idatBytes = 0;  // 0: real pixels (small pictures only); else filler
};
std::string MakePng(const PngLayout& layout);

struct BmpLayout {
  std::int32_t width = 40, height = 30;
  std::uint32_t infoSize = 40;  // 12 = OS/2 core header
  std::int32_t xPpm = 0, yPpm = 0;
};
std::string MakeBmp(const BmpLayout& layout);

std::string MakeGif(std::uint16_t width, std::uint16_t height);

struct TiffLayout {
  std::uint32_t width = 40, height = 30;
  double xRes = 0, yRes = 0;  // 0: tag left out
  int unit = 0;               // 0: tag left out; 1 none, 2 inch, 3 centimetre
  int bitsPerSample = 8;      // 1: bilevel, else RGB (unless samplesPerPixel says otherwise)
  int samplesPerPixel = 0;    // 0: 1 for bilevel, 3 for RGB
  bool directoryAfterPixels = false;
  bool bigEndian = false;
  std::size_t pixelBytes = 0;  // 0: the real size of the pixel data
  // Damage other readers refuse: no StripByteCounts, the height as a LONG8
  // (a BigTIFF type) in this classic file, a next directory offset.
  bool stripByteCounts = true;
  bool long8Height = false;
  std::uint32_t nextDirectory = 0;
};
std::string MakeTiff(const TiffLayout& layout);

struct PsdLayout {
  std::uint32_t width = 40, height = 30;
  double xRes = 0, yRes = 0;  // 0: no resolution resource
  std::size_t otherResourceBytes = 0;  // a resource before the resolution one
};
std::string MakePsd(const PsdLayout& layout);

// A lossless WebP; with an EXIF block it becomes an extended (VP8X) file.
std::string MakeWebp(int width, int height, const std::string& exif = {});

}  // namespace tabulon::test
