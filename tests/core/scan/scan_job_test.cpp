#include "core/scan/scan_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/scan/scan_paths.h"
#include "core/text/path_text.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteBytes;

// What a row is made of, comparable as a whole.
struct Row {
  std::string label, name, folder;
  double widthCm, heightCm, pixelWidth, pixelHeight, resolution;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.label << " | " << row.name << " | " << row.folder << " | " << row.pixelWidth << "x"
       << row.pixelHeight;
}

struct Scan {
  std::vector<Row> rows;
  ScanResult result;
};

Scan RunScan(const std::string& folder, bool subfolders, unsigned threads) {
  Scan scan;
  ScanJob job(ScanParameters{folder, subfolders, threads});
  scan.result = job.Run([&](ScannedPicture&& p) {
    scan.rows.push_back(Row{p.folderLabel, p.fileName, p.folderPath, p.info.widthCm,
                            p.info.heightCm, p.info.pixelWidth, p.info.pixelHeight,
                            p.info.resolution});
  });
  return scan;
}

std::vector<std::string> Names(const std::vector<Row>& rows) {
  std::vector<std::string> names;
  for (const Row& row : rows) names.push_back(row.label + "|" + row.name);
  return names;
}

#ifndef _WIN32
// Runs the scan on a thread of its own: a scan that blocks fails the test
// instead of hanging it.
Scan RunScanWithDeadline(const std::string& folder, bool subfolders, unsigned threads) {
  auto promise = std::make_shared<std::promise<Scan>>();
  std::future<Scan> future = promise->get_future();
  std::thread([=] { promise->set_value(RunScan(folder, subfolders, threads)); }).detach();
  if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the scan of " << folder << " did not end";
    std::_Exit(1);  // the blocked thread cannot be joined
  }
  return future.get();
}
#endif

// The order1 tree: pictures, things that are not pictures, and a subfolder.
//   order1/IMG_10.png  IMG_2.jpg  a.gif  notes.txt  fake.png  broken.jpg
//   order1/small/b.bmp
//   order1/Small2/c.gif
class OrderTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = PathText(dir_ / "order1");
    fs::create_directories(root_ + "/small");
    fs::create_directories(root_ + "/Small2");
    WriteBytes(root_ + "/IMG_10.png", test::MakePng({.width = 10, .height = 11}));
    test::JpegSpec jpeg;
    jpeg.width = 20;
    jpeg.height = 21;
    jpeg.xDensity = jpeg.yDensity = 300;
    WriteBytes(root_ + "/IMG_2.jpg", test::MakeJpeg(jpeg));
    WriteBytes(root_ + "/a.gif", test::MakeGif(30, 31));
    WriteBytes(root_ + "/notes.txt", "not a picture\n");
    WriteBytes(root_ + "/fake.png", "this is text with a picture's name");
    std::string damaged = test::MakeJpeg(jpeg);
    WriteBytes(root_ + "/broken.jpg", damaged.substr(0, 20));
    WriteBytes(root_ + "/small/b.bmp", test::MakeBmp({.width = 40, .height = 41}));
    WriteBytes(root_ + "/Small2/c.gif", test::MakeGif(50, 51));
  }

  TempDir dir_;
  std::string root_;
};

TEST_F(OrderTree, RowsLabelsPathsAndOrder) {
  // Labels and paths follow the platform: "order1\\small" on Windows.
  const std::string sep(1, PathSeparator());
  for (unsigned threads : {1u, 2u, 0u}) {
    SCOPED_TRACE(threads);
    Scan with = RunScan(root_, true, threads);
    EXPECT_EQ(Names(with.rows),
              (std::vector<std::string>{"order1|a.gif", "order1|IMG_2.jpg", "order1|IMG_10.png",
                                        "order1" + sep + "small|b.bmp",
                                        "order1" + sep + "Small2|c.gif"}));
    ASSERT_EQ(with.rows.size(), 5u);
    EXPECT_EQ(with.rows[0].folder, root_);
    EXPECT_EQ(with.rows[3].folder, root_ + sep + "small");
    EXPECT_EQ(with.rows[4].folder, root_ + sep + "Small2");
    // Each row carries its own file's measurement.
    EXPECT_EQ(with.rows[1].pixelWidth, 20);
    EXPECT_EQ(with.rows[1].resolution, 300);
    EXPECT_EQ(with.rows[2].pixelHeight, 11);
    EXPECT_EQ(with.rows[3].pixelWidth, 40);
    // Not-pictures are looked at but make no row.
    EXPECT_EQ(with.result.filesSeen, 8u);
    EXPECT_EQ(with.result.picturesFound, 5u);
    EXPECT_EQ(with.result.unreadableFolders, 0u);
    EXPECT_TRUE(with.result.folderReadable);
    EXPECT_FALSE(with.result.cancelled);

    Scan without = RunScan(root_, false, threads);
    EXPECT_EQ(Names(without.rows),
              (std::vector<std::string>{"order1|a.gif", "order1|IMG_2.jpg", "order1|IMG_10.png"}));
    EXPECT_EQ(without.result.filesSeen, 6u);

    // A trailing slash names the same folder.
    EXPECT_EQ(RunScan(root_ + "/", true, threads).rows, with.rows);
    EXPECT_EQ(RunScan(root_ + sep + sep, true, threads).rows, with.rows);
  }
}

TEST_F(OrderTree, FolderThatCannotBeListed) {
  struct Case {
    std::string folder;
    int error;
  };
  const std::vector<Case> cases = {
      {root_ + "/missing", ENOENT},
      {root_ + "/a.gif", ENOTDIR},
      {root_ + "/a.gif/sub", ENOTDIR},
      {"", ENOENT},  // never the current or the root folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    Scan scan = RunScan(c.folder, true, 2);
    EXPECT_FALSE(scan.result.folderReadable);
    EXPECT_EQ(scan.result.folderError, c.error);
    EXPECT_TRUE(scan.rows.empty());
  }
}

TEST_F(OrderTree, CancelKeepsTheRowsSoFar) {
  for (unsigned threads : {1u, 2u}) {
    SCOPED_TRACE(threads);
    std::vector<std::string> names;
    ScanJob job(ScanParameters{root_, true, threads});
    ScanResult result = job.Run([&](ScannedPicture&& p) {
      names.push_back(p.fileName);
      if (names.size() == 2) job.Cancel();
    });
    EXPECT_EQ(names, (std::vector<std::string>{"a.gif", "IMG_2.jpg"}));
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.picturesFound, 2u);
    EXPECT_EQ(job.progress().picturesFound, 2u);
  }
  ScanJob early(ScanParameters{root_, true, 2});
  early.Cancel();
  int calls = 0;
  EXPECT_TRUE(early.Run([&](ScannedPicture&&) { ++calls; }).cancelled);
  EXPECT_EQ(calls, 0);
}

// More files than the pool keeps in flight, of mixed kinds: the pool gives
// exactly the rows of a walk on one thread.
TEST(ScanJobTest, PoolGivesTheRowsOfOneThread) {
  TempDir dir;
  std::size_t pictures = 0;
  for (int f = 0; f < 3; ++f) {
    std::string folder = dir.path().string();
    folder += "/f";
    folder += std::to_string(f);
    fs::create_directories(folder + "/deeper");
    for (int i = 0; i < 150; ++i) {
      std::string stem = folder;
      stem += i % 4 == 3 ? "/deeper/q" : "/p";
      stem += std::to_string(i);
      switch (i % 4) {
        case 0: WriteBytes(stem + ".gif", test::MakeGif(10 + i, 20 + f)); break;
        case 1: WriteBytes(stem + ".bmp", test::MakeBmp({.width = 5 + i})); break;
        case 2: WriteBytes(stem + ".txt", "text"); continue;
        default: WriteBytes(stem + ".gif", test::MakeGif(i, i)); break;
      }
      ++pictures;
    }
  }
  Scan one = RunScan(dir.path().string(), true, 1);
  ASSERT_EQ(one.rows.size(), pictures);
  for (unsigned threads : {2u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    Scan pool = RunScan(dir.path().string(), true, threads);
    EXPECT_EQ(pool.rows, one.rows);
    EXPECT_EQ(pool.result.filesSeen, one.result.filesSeen);
  }
}

#ifndef _WIN32
// FIFOs, devices, symbolic links, raw byte names and folder modes are POSIX matters.
TEST(ScanJobTest, PipesAndOtherNonFilesNeverBlock) {
  TempDir dir;
  std::string root = dir.path().string();
  WriteBytes(root + "/a.gif", test::MakeGif(3, 4));
  ASSERT_EQ(::mkfifo((root + "/pipe.jpg").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((root + "/pipe").c_str(), 0644), 0);
  fs::create_symlink("pipe", root + "/link-to-pipe.png");
  fs::create_symlink("missing.gif", root + "/dangling.gif");
  fs::create_symlink("/dev/zero", root + "/zero.jpg");
  WriteBytes(root + "/z.gif", test::MakeGif(5, 6));
  for (bool subfolders : {false, true}) {
    Scan scan = RunScanWithDeadline(root, subfolders, 2);
    EXPECT_EQ(Names(scan.rows), (std::vector<std::string>{
                                    dir.path().filename().string() + "|a.gif",
                                    dir.path().filename().string() + "|z.gif"}));
    EXPECT_EQ(scan.result.filesSeen, 7u);
    // A dangling link is a missing file, not an unreadable folder.
    EXPECT_EQ(scan.result.unreadableFolders, 0u);
  }
}
#endif

#ifndef _WIN32
// FIFOs, devices, symbolic links, raw byte names and folder modes are POSIX matters.
TEST(ScanJobTest, LinkCyclesEndAndOtherFolderLinksAreFollowed) {
  TempDir dir;
  std::string root = (dir / "top").string();
  fs::create_directories(root + "/real/inner");
  WriteBytes(root + "/real/r.gif", test::MakeGif(7, 7));
  WriteBytes(root + "/real/inner/i.gif", test::MakeGif(8, 8));
  fs::create_directory_symlink("..", root + "/real/inner/up");        // back to real
  fs::create_directory_symlink(root, root + "/real/inner/top-again");  // back to the root
  fs::create_directory_symlink(".", root + "/real/self");
  fs::create_directory_symlink("real", root + "/alias");  // not a cycle: walked again
  Scan scan = RunScanWithDeadline(root, true, 2);
  EXPECT_EQ(Names(scan.rows),
            (std::vector<std::string>{"top/alias/inner|i.gif", "top/alias|r.gif",
                                      "top/real/inner|i.gif", "top/real|r.gif"}));
  EXPECT_EQ(scan.rows[0].folder, root + "/alias/inner");
  EXPECT_EQ(scan.result.unreadableFolders, 0u);
}
#endif

#ifndef _WIN32
// FIFOs, devices, symbolic links, raw byte names and folder modes are POSIX matters.
TEST(ScanJobTest, NonUtf8NameIsMeasuredAndItsRowNamesTheFile) {
  TempDir dir;
  const std::string gbkFolder = "\xb6\xa9\xb5\xa5";  // GBK for an order folder
  const std::string gbkName = "\xd5\xd5\xc6\xac.gif";
  std::string root = dir.path().string();
  fs::create_directory(root + "/" + gbkFolder);
  const std::string bytes = test::MakeGif(12, 34);
  WriteBytes(root + "/" + gbkFolder + "/" + gbkName, bytes);
  Scan scan = RunScan(root, true, 2);
  ASSERT_EQ(scan.rows.size(), 1u);
  EXPECT_EQ(scan.rows[0].name, gbkName);
  EXPECT_EQ(scan.rows[0].label, dir.path().filename().string() + "/" + gbkFolder);
  EXPECT_EQ(scan.rows[0].pixelHeight, 34);
  EXPECT_EQ(test::ReadBytes(JoinPath(scan.rows[0].folder, scan.rows[0].name)), bytes);
}
#endif

#ifndef _WIN32
// A folder nested so deep that its path is longer than the system takes.
std::string MakeTooDeepFolder(const std::string& parent) {
  int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY);
  std::string path = parent;
  const std::string name(200, 'd');
  while (path.size() <= PATH_MAX && fd >= 0) {
    ::mkdirat(fd, name.c_str(), 0755);
    int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
    path += "/" + name;
  }
  if (fd >= 0) ::close(fd);
  return path;
}

// Folders root cannot read either: through a link whose path passes a file,
// through a loop of links, and past the length of a path.
#endif

#ifndef _WIN32
// FIFOs, devices, symbolic links, raw byte names and folder modes are POSIX matters.
TEST(ScanJobTest, UnreadableSubfoldersAreCounted) {
  TempDir dir;
  std::string root = dir.path().string();
  WriteBytes(root + "/a.gif", test::MakeGif(3, 4));
  fs::create_symlink("a.gif/sub", root + "/through-file");
  fs::create_symlink("loop2", root + "/loop1");
  fs::create_symlink("loop1", root + "/loop2");
  fs::create_directory(root + "/deep");
  std::string deep = MakeTooDeepFolder(root + "/deep");
  ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));

  Scan with = RunScan(root, true, 2);
  EXPECT_EQ(with.result.unreadableFolders, 4u);  // through-file, loop1, loop2, the deepest
  EXPECT_TRUE(with.result.folderReadable);
  EXPECT_EQ(with.rows.size(), 1u);
  // Without subfolders nothing is entered, so nothing is missed.
  EXPECT_EQ(RunScan(root, false, 2).result.unreadableFolders, 0u);
}
#endif

}  // namespace
}  // namespace tabulon
