#pragma once
// A picture tree for the scan benchmark, made in a temporary folder: folders of
// shop-like pictures (mostly camera JPEGs with EXIF and a colour profile, some
// PNG, TIFF, BMP, GIF) with a subfolder each and a few files that are not pictures.

#include <cstddef>
#include <string>
#include <vector>

namespace tabulon::bench {

struct CorpusCounts {
  std::size_t files = 0;
  std::size_t pictures = 0;
  std::size_t bytes = 0;
};

// Writes the tree under root (which must exist).
CorpusCounts MakeScanCorpus(const std::string& root, int folders, int filesPerFolder);

// The tree the scan benchmarks read: TABULON_BENCH_CORPUS when set (bench/scan/run.sh
// puts the measuring benchmark's corpus there), else 40 folders of 100 files
// written into a temporary folder once per process.
struct ScanCorpus {
  std::string root;
  CorpusCounts counts;
};
const ScanCorpus& TheScanCorpus();

// Runs a program with an argument list, its output discarded; false when it
// could not run or did not exit with 0.
bool RunProgram(const std::vector<std::string>& args);

}  // namespace tabulon::bench
