#pragma once
// A picture tree for the scan benchmark, made in a temporary folder: folders of
// shop-like pictures (mostly camera JPEGs with EXIF and a colour profile, some
// PNG, TIFF, BMP, GIF) with a subfolder each and a few files that are not pictures.

#include <cstddef>
#include <string>

namespace tabulon::bench {

struct CorpusCounts {
  std::size_t files = 0;
  std::size_t pictures = 0;
  std::size_t bytes = 0;
};

// Writes the tree under root (which must exist).
CorpusCounts MakeScanCorpus(const std::string& root, int folders, int filesPerFolder);

}  // namespace tabulon::bench
