#pragma once
// Picture bombs: files of a few hundred bytes whose headers claim pictures that
// would take gigabytes and minutes to decode. Each must be refused by its header.

#include <string>
#include <vector>

#include "support/picture_writer.h"

namespace tabulon::test {

struct PictureBomb {
  const char* name;
  std::string bytes;
};

inline std::vector<PictureBomb> PictureBombs() {
  JpegLayout grey;
  grey.components = 1;
  grey.progressive = true;
  grey.claimedWidth = grey.claimedHeight = 65000;
  JpegLayout colour;
  colour.progressive = true;
  colour.claimedWidth = colour.claimedHeight = 33000;
  JpegLayout baseline;
  baseline.claimedWidth = baseline.claimedHeight = 65000;
  PngLayout png;
  png.width = png.height = 22000;
  png.idatBytes = 4096;
  return {
      {"progressive grey JPEG claiming 65000²", MakeJpeg(grey)},
      {"progressive colour JPEG claiming 33000²", MakeJpeg(colour)},
      {"baseline JPEG claiming 65000²", MakeJpeg(baseline)},
      {"PNG claiming 22000²", MakePng(png)},
  };
}

}  // namespace tabulon::test
