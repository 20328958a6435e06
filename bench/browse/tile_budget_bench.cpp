// What one tile and one preview cost, whatever the file: each picture is drawn
// as a 100 x 90 tile and decoded for an 800 x 600 preview in a child process of
// its own, and the child's peak resident set and CPU time (from wait4) are
// printed. The picture bombs are the small generated fixtures of the tests; the
// real pictures are encoded here. Goal: every row below 256 MB and 2 s of CPU.
// Usage: bench_tile_budget [FOLDER]   (FOLDER: where the files go; default /tmp)

#include <QApplication>
#include <QImage>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/app/display_decoder.h"
#include "gui/app/stat_app.h"
#include "gui/pages/thumbnail_tile.h"
#include "support/picture_bombs.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

using namespace tabulon;

namespace {

struct Figures {
  double cpuSeconds = 0;
  double peakMb = 0;
  int exitCode = -1;
};

// Runs fn in a child; its peak RSS and CPU time.
template <typename F>
Figures InChild(F fn) {
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(fn());
  int status = 0;
  rusage usage{};
  Figures f;
  if (::wait4(pid, &status, 0, &usage) != pid) return f;
  f.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  f.peakMb = usage.ru_maxrss / 1024.0;
  f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return f;
}

std::string RealJpeg(int w, int h, bool progressive) {
  test::JpegLayout l;
  l.width = w;
  l.height = h;
  l.progressive = progressive;
  return test::MakeJpeg(l);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  CStatApp::PrepareProcess();
  test::TempDir own;
  const std::filesystem::path dir = argc > 1 ? std::filesystem::path(argv[1]) : own.path();

  std::vector<test::PictureBomb> files = test::PictureBombs();
  files.push_back({"baseline JPEG 8000 x 6000", RealJpeg(8000, 6000, false)});
  files.push_back({"progressive JPEG 8000 x 6000", RealJpeg(8000, 6000, true)});
  QImage png(7000, 5000, QImage::Format_RGB32);
  png.fill(Qt::darkCyan);
  png.save(QString::fromStdString((dir / "png-7000x5000.png").string()), "PNG");

  const Figures idle = InChild([] { return 0; });
  std::printf("baseline child: %.0f MB, %.2f s\n", idle.peakMb, idle.cpuSeconds);
  std::printf("| file | bytes | tile: peak MB, CPU s | preview: peak MB, CPU s | tile drawn |\n|---|---|---|---|---|\n");
  const auto run = [&](const std::string& name, const std::filesystem::path& path) {
    const Figures tile = InChild([&] {
      const QImage t = DrawTile(path, {100, 90});
      // 0: the picture was drawn; 1: the blank tile.
      return t.pixelColor(50, 45) == QColor(Qt::white) ? 1 : 0;
    });
    const Figures preview = InChild([&] {
      const DisplayPicture p = DecodeForDisplay(
          path, [](QSize s) { return s.scaled(800, 600, Qt::KeepAspectRatio); }, {});
      return static_cast<int>(p.outcome);
    });
    std::printf("| %s | %ju | %.0f, %.2f | %.0f, %.2f | %s |\n", name.c_str(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(path)), tile.peakMb,
                tile.cpuSeconds, preview.peakMb, preview.cpuSeconds,
                tile.exitCode == 0 ? "picture" : tile.exitCode == 1 ? "blank" : "crashed");
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path path = dir / ("file" + std::to_string(i));
    test::WriteBytes(path, files[i].bytes);
    run(files[i].name, path);
  }
  run("PNG 7000 x 5000", dir / "png-7000x5000.png");
  return 0;
}
