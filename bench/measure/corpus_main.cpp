// bench_measure_corpus OUTDIR [COUNT]: writes a corpus of realistic picture files
// for the measuring benchmark. Most headers sit in the first kilobytes; about 8 %
// continue beyond 64 KiB (large colour profiles, Photoshop metadata, TIFF
// directories after the pixels), as in real print-shop folders.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/picture_writer.h"

namespace {

using namespace tabulon::test;

std::uint32_t g_seed = 12345;
std::uint32_t Next() {
  g_seed = g_seed * 1664525u + 1013904223u;
  return g_seed >> 8;
}
int Pick(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }

std::string CameraExif(bool centimetres) {
  ExifLayout e;
  e.xRes = e.yRes = centimetres ? 118.11 : Pick(0, 1) ? 300 : 240;
  e.unit = centimetres ? 3 : 2;
  e.ifd1XRes = e.ifd1YRes = 72;
  e.ifd1Unit = 2;
  e.thumbnailBytes = static_cast<std::size_t>(Pick(6000, 14000));
  e.makerNoteBytes = static_cast<std::size_t>(Pick(8000, 30000));
  e.bigEndian = Pick(0, 1) == 1;
  return MakeExif(e);
}

std::string Picture(int kind) {
  JpegLayout j;
  j.width = 32;
  j.height = 24;
  j.claimedWidth = Pick(0, 1) ? 6000 : 4000;
  j.claimedHeight = j.claimedWidth == 6000 ? 4000 : 6000;
  j.padScanTo = static_cast<std::size_t>(Pick(300, 1500)) * 1024;
  switch (kind) {
    case 0:  // camera-size JPEG with JFIF, the common case
      j.densityUnit = Pick(0, 3) ? 1 : 2;
      j.xDensity = j.yDensity = j.densityUnit == 1 ? 300 : 118;
      return MakeJpeg(j);
    case 1:  // camera JPEG, EXIF only, with a thumbnail
      j.jfif = false;
      j.exif = CameraExif(Pick(0, 9) == 0);
      return MakeJpeg(j);
    case 2:  // CMYK JPEG with a large colour profile
      j.components = 4;
      j.iccBytes = static_cast<std::size_t>(Pick(500, 2000)) * 1024;
      return MakeJpeg(j);
    case 3:  // progressive JPEG
      j.progressive = true;
      j.xDensity = j.yDensity = 72;
      return MakeJpeg(j);
    case 4:  // JPEG with big Photoshop-style metadata blocks
      j.app13Bytes = static_cast<std::size_t>(Pick(100, 400)) * 1024;
      j.exif = CameraExif(false);
      return MakeJpeg(j);
    case 5:  // PNG with pHYs
      return MakePng({.width = 3000, .height = 2000, .phys = true, .xPpm = 11811, .yPpm = 11811,
                      .textBytes = 200, .idatBytes = static_cast<std::size_t>(Pick(200, 900)) * 1024});
    case 6:  // PNG without pHYs
      return MakePng({.width = 1920, .height = 1080,
                      .idatBytes = static_cast<std::size_t>(Pick(100, 600)) * 1024});
    case 7:  // TIFF whose directory sits after the pixels
      return MakeTiff({.width = 800, .height = 600, .xRes = 300, .yRes = 300, .unit = 2,
                       .directoryAfterPixels = true,
                       .pixelBytes = static_cast<std::size_t>(Pick(200, 1200)) * 1024});
    case 8:
      return MakeBmp({.width = Pick(200, 500), .height = Pick(200, 400), .xPpm = 3780, .yPpm = 3780});
    case 9:
      return MakeGif(static_cast<std::uint16_t>(Pick(100, 800)), static_cast<std::uint16_t>(Pick(100, 600)));
    default: {  // not a picture
      std::string text = "PK\x03\x04 not a picture, some archive or document\n";
      text.resize(static_cast<std::size_t>(Pick(1, 200)) * 1024, 'z');
      return text;
    }
  }
}

// Shares of each kind in percent; kinds 2, 4 and 7 keep the header beyond 64 KiB.
const int kShare[] = {38, 22, 3, 8, 2, 8, 5, 3, 4, 4, 3};
const char* kExt[] = {".jpg", ".jpg", ".jpg", ".jpg", ".jpg", ".png", ".png", ".tif", ".bmp", ".gif", ".zip"};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_measure_corpus OUTDIR [COUNT]\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  int count = argc > 2 ? std::atoi(argv[2]) : 1000;
  std::filesystem::create_directories(out);
  for (int i = 0; i < count; ++i) {
    int roll = static_cast<int>(Next() % 100), kind = 0;
    for (int acc = kShare[0]; roll >= acc; acc += kShare[++kind]) {
    }
    char name[64];
    std::snprintf(name, sizeof name, "%05d%s", i, kExt[kind]);
    std::string bytes = Picture(kind);
    int fd = ::open((out / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      std::perror(name);
      return 1;
    }
    // Written back now, so that dropping the cache later really drops it.
    ::fdatasync(fd);
    ::close(fd);
  }
  return 0;
}
