/*
 * Provides the picture tree the scan benchmarks read, and a way to run outside programs.
 * MakeScanCorpus writes folders whose file kinds follow a fixed 20-slot mix; the bytes for each
 * kind are built once by the test helpers and then reused for every file. TheScanCorpus does its
 * work once per process. If TABULON_BENCH_CORPUS is set, it counts that tree with a one-thread
 * scan and a byte walk; otherwise it writes 40 folders of 100 files into a temporary folder that
 * lives until the process exits. RunProgram spawns a program with stdout discarded and reports
 * success only on exit status 0.
 */
#include "scan/scan_corpus.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "core/scan/scan_job.h"

#include "support/picture_writer.h"
#include "support/temp_dir.h"

// Passed to posix_spawn, so children inherit this process's environment.
extern char** environ;

namespace tabulon::bench {
namespace {

// The picture bytes of file i: made once per kind and reused.
const std::string& PictureBytes(int kind) {
  // Built on first call by immediately invoked lambdas; the index is a kind from 0 to 6, in the
  // same order as ExtensionOf's table.
  static const std::string kinds[] = {
      [] {
        test::ExifLayout exif;
        exif.xRes = exif.yRes = 300;
        exif.unit = 2;
        exif.thumbnailBytes = 6000;
        exif.makerNoteBytes = 20000;
        test::JpegLayout layout;
        layout.width = 16;
        layout.height = 16;
        layout.jfif = false;
        layout.exif = test::MakeExif(exif);
        layout.iccBytes = 3000;
        layout.claimedWidth = 4500;
        layout.claimedHeight = 3000;
        layout.padScanTo = 96 * 1024;
        return test::MakeJpeg(layout);
      }(),
      [] {
        test::JpegLayout layout;
        layout.width = 16;
        layout.height = 16;
        layout.xDensity = layout.yDensity = 254;
        layout.claimedWidth = 2400;
        layout.claimedHeight = 3600;
        layout.padScanTo = 64 * 1024;
        return test::MakeJpeg(layout);
      }(),
      test::MakePng({.width = 3000, .height = 2000, .phys = true, .xPpm = 11811, .yPpm = 11811,
                     .idatBytes = 64 * 1024}),
      test::MakeTiff({.width = 1200, .height = 1800, .xRes = 300, .yRes = 300, .unit = 2,
                      .pixelBytes = 64 * 1024}),
      test::MakeBmp({.width = 800, .height = 600, .xPpm = 3780, .yPpm = 3780}),
      test::MakeGif(640, 480),
      std::string("order notes, not a picture\n"),
  };
  return kinds[kind];
}

// Mostly camera JPEGs, as in a shop's order folders.
int KindOf(int i) {
  // Per 20 files: 10 of kind 0, 3 of kind 1, 2 each of kinds 2 and 3, and 1 each of kinds 4, 5 and
  // 6; for example, KindOf(19) is 6, the text file.
  static const int kMix[20] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 5, 6};
  return kMix[i % 20];
}

const char* ExtensionOf(int kind) {
  // Kinds 0 and 1 differ only in the extension's case.
  static const char* kExt[] = {".jpg", ".JPG", ".png", ".tif", ".bmp", ".gif", ".txt"};
  return kExt[kind];
}

}  // namespace

CorpusCounts MakeScanCorpus(const std::string& root, int folders, int filesPerFolder) {
  CorpusCounts counts;
  for (int f = 0; f < folders; ++f) {
    std::string folder = root;
    folder += "/order";
    folder += std::to_string(f + 1);
    std::filesystem::create_directories(folder + "/small");
    for (int i = 0; i < filesPerFolder; ++i) {
      // Adding f shifts the mix per folder. Any 100 consecutive values still cover 5 whole cycles,
      // so each 100-file folder holds 5 text files and 95 pictures.
      int kind = KindOf(i + f);
      std::string path = folder;
      // Every fifth file (IMG_5, IMG_10, …) goes into the small subfolder created above.
      path += i % 5 == 4 ? "/small/IMG_" : "/IMG_";
      path += std::to_string(i + 1);
      path += ExtensionOf(kind);
      const std::string& bytes = PictureBytes(kind);
      test::WriteBytes(path, bytes);
      ++counts.files;
      counts.bytes += bytes.size();
      // Kind 6 is the text file, so pictures is the count a complete scan must report.
      if (kind != 6) ++counts.pictures;
    }
  }
  return counts;
}

const ScanCorpus& TheScanCorpus() {
  static const ScanCorpus corpus = [] {
    ScanCorpus c;
    // An outside tree is unknown, so its counts come from scanning it.
    if (const char* given = std::getenv("TABULON_BENCH_CORPUS")) {
      c.root = given;
      // Counted by a one-thread scan: the reference every run must match.
      ScanJob job(ScanParameters{c.root, true, 1});
      ScanResult result = job.Run([](ScannedPicture&&) {});
      c.counts.files = result.filesSeen;
      c.counts.pictures = result.picturesFound;
      // This iterator overload throws on an unreadable entry.
      for (const auto& entry : std::filesystem::recursive_directory_iterator(c.root))
        if (entry.is_regular_file()) c.counts.bytes += entry.file_size();
      return c;
    }
    // Static, so the tree outlives this lambda and stays for every benchmark.
    static test::TempDir made;  // removed when the process ends
    c.root = made.path().string();
    // 40 × 100 = 4000 files, of which 3800 are pictures.
    c.counts = MakeScanCorpus(c.root, 40, 100);
    return c;
  }();
  return corpus;
}

// argv[0] must be a full path, since posix_spawn does not search PATH; the pointers refer into
// args, which outlives the call.
bool RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only stdout is redirected; stderr stays with this process.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  // A child killed by a signal fails WIFEXITED, so it counts as a failure.
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tabulon::bench
