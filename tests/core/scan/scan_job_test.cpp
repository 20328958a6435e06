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

#include "core/fs/path_text.h"
#include "support/folder_link.h"
#include "support/long_path.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#ifndef _WIN32
#include "support/unprivileged.h"
#endif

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
    test::JpegLayout jpeg;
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

// The progress hook runs on the calling thread each time the progress may
// have moved: after the last call, progress() is the result's count; between
// calls it never goes back; not-pictures move it too.
TEST_F(OrderTree, ProgressHookFollowsEveryFileAndPicture) {
  for (unsigned threads : {1u, 2u, 0u}) {
    SCOPED_TRACE(threads);
    ScanJob job(ScanParameters{root_, true, threads});
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<ScanProgress> seen;
    std::size_t pictures = 0;
    bool otherThread = false;
    ScanResult result = job.Run([&](ScannedPicture&&) { ++pictures; },
                                [&] {
                                  otherThread = otherThread || std::this_thread::get_id() != caller;
                                  seen.push_back(job.progress());
                                });
    EXPECT_FALSE(otherThread);
    // Every regular file walked and every picture handed on.
    EXPECT_GE(seen.size(), result.filesSeen + pictures);
    ASSERT_FALSE(seen.empty());
    for (std::size_t i = 1; i < seen.size(); ++i) {
      EXPECT_LE(seen[i - 1].filesSeen, seen[i].filesSeen);
      EXPECT_LE(seen[i - 1].picturesFound, seen[i].picturesFound);
    }
    EXPECT_EQ(seen.back().filesSeen, result.filesSeen);
    EXPECT_EQ(seen.back().picturesFound, result.picturesFound);
    EXPECT_EQ(result.picturesFound, 5u);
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
// Every folder is entered once per scan: where links reach a folder twice, its
// pictures appear where it was met first.
TEST(ScanJobTest, LinkCyclesEndAndEveryFolderIsEnteredOnce) {
  TempDir dir;
  std::string root = (dir / "top").string();
  fs::create_directories(root + "/real/inner");
  WriteBytes(root + "/real/r.gif", test::MakeGif(7, 7));
  WriteBytes(root + "/real/inner/i.gif", test::MakeGif(8, 8));
  fs::create_directory_symlink("..", root + "/real/inner/up");        // back to real
  fs::create_directory_symlink(root, root + "/real/inner/top-again");  // back to the root
  fs::create_directory_symlink(".", root + "/real/self");
  fs::create_directory_symlink("real", root + "/alias");  // met before real itself
  for (unsigned threads : {1u, 2u, 0u}) {
    SCOPED_TRACE(threads);
    Scan scan = RunScanWithDeadline(root, true, threads);
    EXPECT_EQ(Names(scan.rows),
              (std::vector<std::string>{"top/alias/inner|i.gif", "top/alias|r.gif"}));
    ASSERT_FALSE(scan.rows.empty());
    EXPECT_EQ(scan.rows[0].folder, root + "/alias/inner");
    EXPECT_EQ(scan.result.unreadableFolders, 0u);
    EXPECT_EQ(scan.result.linkLoops, 0u);
    EXPECT_FALSE(scan.result.partial());
  }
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

  for (unsigned threads : {1u, 2u, 0u}) {
    SCOPED_TRACE(threads);
    Scan with = RunScan(root, true, threads);
    EXPECT_EQ(with.result.unreadableFolders, 2u);  // through-file, the deepest
    EXPECT_EQ(with.result.linkLoops, 2u);          // loop1, loop2
    EXPECT_TRUE(with.result.partial());
    EXPECT_TRUE(with.result.folderReadable);
    EXPECT_EQ(with.rows.size(), 1u);
  }
  // Without subfolders nothing is entered, so nothing is missed.
  EXPECT_EQ(RunScan(root, false, 2).result.unreadableFolders, 0u);
}
#endif

#ifndef _WIN32
// Links, FIFOs, file modes and the pseudo file systems are POSIX matters; the
// deep tree passes the Windows path limit.
// Links out of the tree: to the kernel's pseudo file systems (never entered),
// to a folder that contains the scanned one (which would walk the tree and the
// whole machine again), and to a real folder elsewhere, reached twice (walked
// once, where it is met first).
TEST(ScanJobTest, LinksToProcRootAndAFolderReachedTwice) {
  TempDir dir;
  const std::string root = (dir / "s").string();
  const std::string elsewhere = (dir / "elsewhere").string();
  fs::create_directories(root + "/a");
  fs::create_directories(elsewhere);
  WriteBytes(root + "/a/p.gif", test::MakeGif(3, 3));
  WriteBytes(elsewhere + "/e.gif", test::MakeGif(4, 4));
  fs::create_directory_symlink("/proc/self", root + "/p");
  fs::create_directory_symlink("/sys", root + "/q");
  fs::create_directory_symlink("/", root + "/r");
  fs::create_directory_symlink(dir.path(), root + "/t");  // the scan's parent
  fs::create_directory_symlink(elsewhere, root + "/b1");
  fs::create_directory_symlink(elsewhere, root + "/b2");
  for (unsigned threads : {1u, 2u, 0u}) {
    SCOPED_TRACE(threads);
    Scan scan = RunScanWithDeadline(root, true, threads);
    EXPECT_EQ(Names(scan.rows), (std::vector<std::string>{"s/a|p.gif", "s/b1|e.gif"}));
    EXPECT_EQ(scan.result.filesSeen, 2u);
    EXPECT_FALSE(scan.result.partial());
  }
}

// A tree 64 folders deep, deeper than the folders kept open, with files at
// every level before and after the next folder, a FIFO and a link cycle near
// the bottom: every way of scanning gives the rows of the scan on one thread.
TEST(ScanJobTest, DeepTreeGivesTheRowsOfOneThread) {
  TempDir dir;
  std::string folder = (dir / "deep").string();
  const std::string root = folder;
  for (int depth = 0; depth < 64; ++depth) {
    fs::create_directories(folder + "/sub" + std::to_string(depth));
    WriteBytes(folder + "/a" + std::to_string(depth) + ".gif", test::MakeGif(depth + 1, 2));
    WriteBytes(folder + "/z" + std::to_string(depth) + ".bmp", test::MakeBmp({.width = depth + 1}));
    WriteBytes(folder + "/x.txt", "text");
    folder += "/sub" + std::to_string(depth);
  }
  ASSERT_EQ(::mkfifo((folder + "/pipe.gif").c_str(), 0644), 0);
  fs::create_directory_symlink(root + "/sub0", folder + "/back");
  Scan one = RunScanWithDeadline(root, true, 1);
  ASSERT_EQ(one.rows.size(), 128u);
  EXPECT_EQ(one.rows[0].name, "a0.gif");
  EXPECT_EQ(one.rows[1].name, "a1.gif");  // sub0 comes before z0.bmp
  EXPECT_EQ(one.rows[127].name, "z0.bmp");
  for (unsigned threads : {2u, 7u, 0u}) {
    SCOPED_TRACE(threads);
    Scan pool = RunScanWithDeadline(root, true, threads);
    EXPECT_EQ(pool.rows, one.rows);
    EXPECT_EQ(pool.result.filesSeen, one.result.filesSeen);
    EXPECT_FALSE(pool.result.partial());
  }
  Scan flat = RunScanWithDeadline(root, false, 0);
  EXPECT_EQ(Names(flat.rows), (std::vector<std::string>{"deep|a0.gif", "deep|z0.bmp"}));
}

// Files that cannot be opened are counted, not passed off as non-pictures.
TEST(ScanJobTest, UnreadableFilesAreCounted) {
  TempDir dir;
  const std::string root = dir.path().string();
  fs::permissions(dir.path(), fs::perms(0755));
  WriteBytes(root + "/a.gif", test::MakeGif(3, 4));
  WriteBytes(root + "/secret.gif", test::MakeGif(5, 6));
  fs::permissions(root + "/secret.gif", fs::perms(0600));
  WriteBytes(root + "/notes.txt", "not a picture");
  const int status = test::RunUnprivileged([&] {
    for (unsigned threads : {1u, 2u}) {
      Scan scan = RunScan(root, false, threads);
      if (scan.rows.size() != 1 || scan.result.unreadableFiles != 1 || !scan.result.partial())
        return 1;
    }
    MeasureResult measured = MeasurePicture(root + "/secret.gif");
    return !measured.ok && measured.error.code == MeasureFailure::CannotOpen &&
                   measured.error.systemError == EACCES
               ? 0
               : 2;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunScan(root, false, 2).result.unreadableFiles, 0u);  // as root or owner
}
#endif

// A cancel while many files are in flight (the pool's window holds the whole
// tree here): the rows so far are kept, in order, and nothing follows.
TEST(ScanJobTest, CancelDuringAScanOfManyFilesEndsPromptly) {
  TempDir dir;
  const std::string root = dir.path().string();
  for (int f = 0; f < 20; ++f) {
    const std::string folder = root + "/order" + std::to_string(f);
    fs::create_directories(folder);
    for (int i = 0; i < 50; ++i) WriteBytes(folder + "/p" + std::to_string(i) + ".gif", test::MakeGif(i + 1, f + 1));
  }
  for (unsigned threads : {1u, 0u, 64u}) {
    SCOPED_TRACE(threads);
    std::vector<std::string> names;
    ScanJob job(ScanParameters{root, true, threads});
    ScanResult result = job.Run([&](ScannedPicture&& p) {
      names.push_back(p.folderLabel + "/" + p.fileName);
      if (names.size() == 75) job.Cancel();
    });
    EXPECT_TRUE(result.cancelled);
    ASSERT_EQ(names.size(), 75u);
    EXPECT_EQ(result.picturesFound, 75u);
    // The label joins its folders with the platform's separator.
    const std::string top = dir.path().filename().string() + PathSeparator();
    EXPECT_EQ(names[0], top + "order0/p0.gif");
    EXPECT_EQ(names[74], top + "order1/p24.gif");
  }
}

// A folder that vanishes while the scan runs: the scan ends with the rows it
// found and says it is not whole. On one thread the folder is listed when the
// walk gets there, so it is surely gone by then; with threads listing ahead it
// may be read before it goes, or be emptied while it is read, which no scan
// can tell from a folder that was empty.
TEST(ScanJobTest, VanishingFolderMakesAPartialScan) {
  TempDir dir;
  const std::string root = dir.path().string();
  for (int f = 0; f < 3; ++f) {
    const std::string folder = root + "/order" + std::to_string(f);
    fs::create_directories(folder + "/inner");
    for (int i = 0; i < 5; ++i)
      WriteBytes(folder + "/inner/p" + std::to_string(i) + ".gif", test::MakeGif(i + 1, 1));
  }
  bool removed = false;
  std::size_t rows = 0;
  ScanJob job(ScanParameters{root, true, 1});
  ScanResult result = job.Run([&](ScannedPicture&&) {
    ++rows;
    if (!removed) fs::remove_all(root + "/order2");
    removed = true;
  });
  EXPECT_TRUE(result.partial());
  EXPECT_EQ(result.unreadableFolders, 1u);
  EXPECT_EQ(rows, 10u);
  EXPECT_FALSE(result.cancelled);
}

// Folders and files named in Chinese, in kana and with an emoji: no ANSI code
// page of Windows holds them all.
TEST(ScanJobTest, NamesOutsideTheCodePageAreScannedAndMeasured) {
  TempDir dir;
  const std::string sep(1, PathSeparator());
  const std::string root = PathText(dir / "订单 王先生");
  const std::string sub = root + sep + "カナ😀";
  fs::create_directories(PathFromText(sub));
  WriteBytes(PathFromText(root + sep + "照片.gif"), test::MakeGif(12, 13));
  WriteBytes(PathFromText(sub + sep + "写真😀.gif"), test::MakeGif(14, 15));
  for (unsigned threads : {1u, 2u, 0u}) {
    SCOPED_TRACE(threads);
    Scan scan = RunScan(root, true, threads);
    EXPECT_EQ(Names(scan.rows), (std::vector<std::string>{"订单 王先生" + sep + "カナ😀|写真😀.gif",
                                                          "订单 王先生|照片.gif"}));
    ASSERT_EQ(scan.rows.size(), 2u);
    EXPECT_EQ(scan.rows[0].folder, sub);
    EXPECT_EQ(scan.rows[0].pixelWidth, 14);
    EXPECT_EQ(scan.rows[1].folder, root);
    EXPECT_EQ(scan.rows[1].pixelHeight, 13);
    EXPECT_FALSE(scan.result.partial());
  }
}

// A Chinese-named tree deeper than the Windows path limit (260 characters) is
// listed and measured to the bottom.
TEST(ScanJobTest, TreeDeeperThanThePathLimitIsScanned) {
  TempDir dir;
  const fs::path top = dir / "深层订单";
  fs::create_directory(top);
  const std::string level = "客户资料二零二四年十二月照片";
  const fs::path middle = test::MakeDeepFolder(top, level, 150);
  const fs::path deepest = test::MakeDeepFolder(middle, level, 320);
  ASSERT_FALSE(middle.empty());
  ASSERT_FALSE(deepest.empty());
  WriteBytes(test::Reachable(middle / PathFromText("中.gif")), test::MakeGif(21, 22));
  WriteBytes(test::Reachable(deepest / PathFromText("底.gif")), test::MakeGif(23, 24));
  const std::string parent = PathText(dir.path()) + PathSeparator();
  for (unsigned threads : {1u, 2u, 0u}) {
    SCOPED_TRACE(threads);
    Scan scan = RunScan(PathText(top), true, threads);
    ASSERT_EQ(scan.rows.size(), 2u);
    EXPECT_EQ(scan.rows[0].name, "中.gif");
    EXPECT_EQ(scan.rows[0].folder, PathText(middle));
    EXPECT_EQ(scan.rows[1].name, "底.gif");
    EXPECT_EQ(scan.rows[1].folder, PathText(deepest));
    EXPECT_EQ(scan.rows[1].label, PathText(deepest).substr(parent.size()));
    EXPECT_EQ(scan.rows[1].pixelWidth, 23);
    EXPECT_EQ(scan.result.unreadableFolders, 0u);
    EXPECT_FALSE(scan.result.partial());
  }
  test::RemoveDeepTree(top);
}

#ifdef _WIN32
// Junctions that lead back into the tree end like links elsewhere: every folder
// is entered once, where it was met first; the volume serial number and file
// index tell a folder reached again.
TEST(ScanJobTest, JunctionCyclesEndAndEveryFolderIsEnteredOnce) {
  TempDir dir;
  const fs::path root = dir / "top";
  fs::create_directories(root / "real" / "inner");
  WriteBytes(root / "real" / "r.gif", test::MakeGif(7, 7));
  WriteBytes(root / "real" / "inner" / "i.gif", test::MakeGif(8, 8));
  if (!test::MakeJunction(root / "real" / "inner" / "up", root / "real"))
    GTEST_SKIP() << "this file system makes no junctions";
  ASSERT_TRUE(test::MakeJunction(root / "real" / "inner" / "top-again", root));
  ASSERT_TRUE(test::MakeJunction(root / "real" / "self", root / "real"));
  ASSERT_TRUE(test::MakeJunction(root / "alias", root / "real"));  // met before real itself
  for (unsigned threads : {1u, 2u, 0u}) {
    SCOPED_TRACE(threads);
    Scan scan = RunScan(PathText(root), true, threads);
    EXPECT_EQ(Names(scan.rows),
              (std::vector<std::string>{"top\\alias\\inner|i.gif", "top\\alias|r.gif"}));
    EXPECT_EQ(scan.result.unreadableFolders, 0u);
    EXPECT_EQ(scan.result.linkLoops, 0u);
    EXPECT_FALSE(scan.result.partial());
  }
}

// Symbolic links that lead into each other never reach a folder: counted as
// loops, not as unreadable folders.
TEST(ScanJobTest, SymbolicLinksIntoEachOtherAreCountedAsLoops) {
  TempDir dir;
  WriteBytes(dir / "a.gif", test::MakeGif(3, 4));
  if (!test::MakeFolderSymbolicLink(dir / "loop1", dir / "loop2") ||
      !test::MakeFolderSymbolicLink(dir / "loop2", dir / "loop1"))
    GTEST_SKIP() << "symbolic links need a privilege or are not made on this file system";
  for (unsigned threads : {1u, 2u, 0u}) {
    SCOPED_TRACE(threads);
    Scan scan = RunScan(PathText(dir.path()), true, threads);
    EXPECT_EQ(scan.result.linkLoops, 2u);
    EXPECT_EQ(scan.result.unreadableFolders, 0u);
    EXPECT_EQ(scan.rows.size(), 1u);
  }
}
#endif

}  // namespace
}  // namespace tabulon
