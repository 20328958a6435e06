#ifdef _WIN32
#include <cstdlib>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fs/path_text.h"
#include "core/text/gb18030.h"
#include "support/picture_writer.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using test::Lines;
using test::SplitTabs;
using test::RunProcess;
using test::TempDir;
using test::WriteBytes;

// A path as a TSV field: backslashes (Windows separators) are written doubled.
std::string TsvText(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

// order1/IMG_10.png, IMG_2.jpg, notes.txt, and order1/small/b.gif; two pictures
// share a size so that merging has something to do.
class ScanCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = PathText(dir_ / "order1");
    fs::create_directories(root_ + "/small");
    test::JpegLayout jpeg;
    jpeg.width = jpeg.height = 16;
    jpeg.xDensity = jpeg.yDensity = 300;
    jpeg.claimedWidth = 3000;
    jpeg.claimedHeight = 4500;
    WriteBytes(root_ + "/IMG_2.jpg", test::MakeJpeg(jpeg));
    // 3000 x 4500 at 300 dpi again, as a PNG (11811 dots per metre).
    WriteBytes(root_ + "/IMG_10.png", test::MakePng({.width = 3000, .height = 4500, .phys = true,
                                                     .xPpm = 11811, .yPpm = 11811, .idatBytes = 1000}));
    WriteBytes(root_ + "/notes.txt", "not a picture");
    WriteBytes(root_ + "/small/b.gif", test::MakeGif(96, 96));
    config_ = PathText(dir_ / "config");
    fs::create_directory(config_);
  }

  test::ProcessResult Scan(std::vector<std::string> args) {
#ifdef _WIN32
    // The program inherits this process's environment.
    ::_wputenv_s(L"TABULON_CONFIG_DIR", PathFromText(config_).c_str());
    std::vector<std::string> argv = {TABULON_CLI_PATH, "scan"};
#else
    std::vector<std::string> argv = {"/usr/bin/env", "TABULON_CONFIG_DIR=" + config_,
                                     TABULON_CLI_PATH, "scan"};
#endif
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
  }

  TempDir dir_;
  std::string root_;
  std::string config_;
};

TEST_F(ScanCommandTest, TableInNaturalOrderWithTotals) {
  // Labels and paths follow the platform: "order1\\small" on Windows (a TSV field
  // writes the backslash doubled).
  const std::string sep = TsvText(std::string(1, PathSeparator()));
  const std::string root = TsvText(root_);
  auto r = Scan({"--subfolders", "--price", "20", root_});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::vector<std::string>> lines;
  for (const std::string& line : Lines(r.out)) lines.push_back(SplitTabs(line));
  const std::vector<std::vector<std::string>> expected = {
      {"序号", "文件夹名", "文件名", "金额", "宽(cm)", "高(cm)", "数量", "像素尺寸", "分辨率", "色深",
       "面积(㎡)", "单价(元/㎡)", "文件路径"},
      {"1", "order1", "IMG_2.jpg", "1.94", "25.40", "38.10", "1", "3000×4500", "300", "24位",
       "0.0968", "20", root},
      {"2", "order1", "IMG_10.png", "1.94", "25.40", "38.10", "1", "3000×4500", "300", "24位",
       "0.0968", "20", root},
      {"3", "order1" + sep + "small", "b.gif", "0.01", "2.54", "2.54", "1", "96×96", "96", "24位",
       "0.0006", "20", root + sep + "small"},
      {"合计", "数量", "3", "面积", "0.1942", "金额", "3.89"},
  };
  EXPECT_EQ(lines, expected) << r.out;
  EXPECT_EQ(r.err, "");

  // Without subfolders only the two pictures of order1 itself; a unit price is
  // cut to 49 characters as the scan page cuts its box's text.
  r = Scan({"--price", std::string(60, '9'), root_});
  std::vector<std::string> lines2 = Lines(r.out);
  ASSERT_EQ(lines2.size(), 4u);
  EXPECT_EQ(SplitTabs(lines2[1])[11], std::string(49, '9'));

  // A price of nan or inf prices at 0 instead of spoiling the totals.
  for (const char* price : {"nan", "inf", "-Infinity"}) {
    SCOPED_TRACE(price);
    r = Scan({"--subfolders", "--price", price, root_});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(SplitTabs(Lines(r.out).back()),
              (std::vector<std::string>{"合计", "数量", "3", "面积", "0.1942", "金额", "0.00"}));
  }
}

TEST_F(ScanCommandTest, JsonWithOptionsAndConfigDefaults) {
  // Config.dat merges equal sizes and shows areas with 2 decimals; options win.
  WriteBytes(config_ + "/Config.dat", "[Setting]\r\nimenucheck1=1\r\nmj=2\r\n");
  auto r = Scan({"--subfolders", "--format", "json", root_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("[\"1\",\"order1\",\"IMG_2.jpg\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"totals\":{\"quantity\":\"3\",\"area\":\"0.20\""), std::string::npos)
      << r.out;
  // The two equal sizes became one row with quantity 2.
  EXPECT_EQ(r.out.find("IMG_10.png"), std::string::npos);

  r = Scan({"--subfolders", "--format", "json", "--merge", "none", "--area-decimals", "3",
            "--unit", "m", root_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("IMG_10.png"), std::string::npos);
  EXPECT_NE(r.out.find("\"宽(m)\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"area\":\"0.191\""), std::string::npos) << r.out;
}

#ifndef _WIN32
// Raw byte names, control characters in names, links and FIFOs: POSIX matters.
TEST_F(ScanCommandTest, NonUtf8NamesAreEscapedNotLost) {
  WriteBytes(root_ + "/\xd5\xd5.gif", test::MakeGif(10, 10));
  auto r = Scan({"--format", "json", root_});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"\\udcD5\\udcD5.gif\""), std::string::npos) << r.out;
  r = Scan({root_});
  EXPECT_NE(r.out.find("\\xD5\\xD5.gif"), std::string::npos) << r.out;
}
#endif

// ESC and other control characters in names would drive the terminal: escaped
// in the table output as tab and backslash are.
#ifndef _WIN32
// Raw byte names, control characters in names, links and FIFOs: POSIX matters.
TEST_F(ScanCommandTest, ControlCharactersInNamesAreEscaped) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"\x1b]0;owned\x07.gif", "\\x1B]0;owned\\x07.gif"},
      {"a\x01\x7f.gif", "a\\x01\\x7F.gif"},
      {"c1\xc2\x9b" "2J.gif", "c1\\xC2\\x9B2J.gif"},  // U+009B, the 8-bit CSI
      {"tab\tand\\.gif", "tab\\tand\\\\.gif"},
  };
  for (const auto& c : cases) WriteBytes(root_ + "/" + c.name, test::MakeGif(10, 10));
  auto r = Scan({root_});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& c : cases) EXPECT_NE(r.out.find("\t" + c.shown + "\t"), std::string::npos) << c.shown;
  for (char control : {'\x1b', '\x01', '\x07', '\x7f'})
    EXPECT_EQ(r.out.find(control), std::string::npos) << static_cast<int>(control);
  EXPECT_EQ(r.out.find("\xc2\x9b"), std::string::npos);
}
#endif

// --output follows a link to the file it points to and writes a FIFO instead of
// replacing it (a regular file once took the place of /dev/null).
#ifndef _WIN32
// Raw byte names, control characters in names, links and FIFOs: POSIX matters.
TEST_F(ScanCommandTest, OutputThroughLinkAndFifo) {
  fs::create_directory(dir_ / "real");
  fs::create_symlink("real/out.json", dir_ / "link.json");
  auto r = Scan({"--format", "json", "--output", (dir_ / "link.json").string(), root_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.json"));
  EXPECT_EQ(test::ReadBytes(dir_ / "real" / "out.json").substr(0, 12), "{\"columns\":[");

  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  r = Scan({"--format", "json", "--output", fifo.string(), root_});
  EXPECT_EQ(r.status, 0) << r.err;
  char buffer[12] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 12);
  ::close(reader);
  EXPECT_EQ(std::string(buffer, sizeof buffer), "{\"columns\":[");
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}
#endif

TEST_F(ScanCommandTest, OutputFileAndFailures) {
  std::string out = (dir_ / "table.json").string();
  auto r = Scan({"--format", "json", "--output", out, root_});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(test::ReadBytes(out).substr(0, 12), "{\"columns\":[");

  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases = {
      {{root_ + "/missing"}, 1},
      {{root_ + "/notes.txt"}, 1},
      {{"--output", root_ + "/notes.txt/x.json", root_}, 1},  // a file in the way
      {{}, 2},
      {{""}, 2},
      {{root_, root_}, 2},
      {{"--format", "xml", root_}, 2},
      {{"--unit", "mm", root_}, 2},
      {{"--area-decimals", "7", root_}, 2},
      {{"--amount-decimals", "x", root_}, 2},
      {{"--merge", "all", root_}, 2},
      {{"--price"}, 2},
      {{"--bogus", root_}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    r = Scan(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
  }
}

}  // namespace
}  // namespace tabulon

namespace tabulon {
namespace {

// The exports take the columns Config.dat shows, as the window's exports do.
TEST_F(ScanCommandTest, TextAndWorkbookExports) {
  WriteBytes(config_ + "/Config.dat", "[Setting]\r\nblMoney=0\r\nblFilePath=0\r\n");
  WriteBytes(config_ + "/CustomInfo.dat", Utf8ToGb18030("王记影楼\r\n30.00\r\n"));
  auto r = Scan({"--format", "txt", "--customer", "王记影楼", root_});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = r.out;
  EXPECT_EQ(text.rfind(Utf8ToGb18030("客户名称：王记影楼\r\n"), 0), 0u) << text;
  EXPECT_NE(text.find(Utf8ToGb18030("文件名    ")), std::string::npos);
  EXPECT_EQ(text.find(Utf8ToGb18030("金额    ")), std::string::npos);
  EXPECT_EQ(text.find(Utf8ToGb18030("文件路径")), std::string::npos);
  EXPECT_NE(text.find(Utf8ToGb18030("IMG_2.jpg   ")), std::string::npos);

  const std::string txt = (dir_ / "out.txt").string();
  r = Scan({"--format", "txt", "--customer", "王记影楼", "--output", txt, root_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadBytes(txt), text);

  const std::string xlsx = (dir_ / "out.xlsx").string();
  r = Scan({"--format", "xlsx", "--output", xlsx, root_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadBytes(xlsx).substr(0, 2), "PK");

  r = Scan({"--format", "xlsx", root_});
  EXPECT_EQ(r.status, 2);
  r = Scan({"--format", "xlsx", "--output", (dir_ / "no/such/dir/out.xlsx").string(), root_});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("out.xlsx"), std::string::npos) << r.err;
}

#ifndef _WIN32
// The workbook writer is a module beside the program: a copy of the program
// without it writes the other outputs, and for a workbook says why it cannot.
TEST_F(ScanCommandTest, WorkbookWriterModuleBesideTheProgram) {
  const fs::path alone = dir_ / "alone" / "bin" / "tabulon-cli";
  fs::create_directories(alone.parent_path());
  fs::copy_file(TABULON_CLI_PATH, alone);
  const std::string xlsx = PathText(dir_ / "alone.xlsx");
  const std::string env = "TABULON_CONFIG_DIR=" + config_;
  auto r = RunProcess({"/usr/bin/env", env, PathText(alone), "scan", "--format", "xlsx", "--output", xlsx, root_});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("workbook output is not available: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("tabulon-xlsx-writer.so"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(xlsx));
  r = RunProcess({"/usr/bin/env", env, PathText(alone), "scan", "--format", "json", root_});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("IMG_2.jpg"), std::string::npos) << r.out;
}
#endif

// --customer prices the rows as choosing the customer in the window does; an
// explicit --price wins and then any name is a label.
TEST_F(ScanCommandTest, CustomerPricesTheRows) {
  WriteBytes(config_ + "/CustomInfo.dat",
             Utf8ToGb18030("张三\r\n12.50\r\n全角\r\n１２.５\r\n空价\r\n\r\n"));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string unitPrice;  // of every row
    std::string amount;     // total
  };
  const std::vector<Case> cases = {
      {{}, 0, "50.00", "9.68"},
      {{"--customer", "张三"}, 0, "12.50", "2.42"},
      {{"--customer", "全角"}, 0, "12.5", "2.42"},
      {{"--customer", "空价"}, 0, "", "0.00"},
      {{"--customer", "张三", "--price", "20"}, 0, "20", "3.88"},
      {{"--customer", "李四", "--price", "20"}, 0, "20", "3.88"},
      {{"--customer", "李四"}, 2, "", ""},
      {{"--customer", "张三 "}, 2, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.push_back(root_);
    auto r = Scan(args);
    ASSERT_EQ(r.status, c.status) << r.err;
    if (c.status != 0) {
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find("not in the customer list"), std::string::npos) << r.err;
      continue;
    }
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    for (std::size_t i = 1; i < 3; ++i) EXPECT_EQ(SplitTabs(lines[i])[11], c.unitPrice);
    EXPECT_EQ(SplitTabs(lines[3]).back(), c.amount);
  }

  // The name goes on the bill with the customer's price.
  auto r = Scan({"--format", "txt", "--customer", "张三", root_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind(Utf8ToGb18030("客户名称：张三\r\n"), 0), 0u);
  EXPECT_NE(r.out.find("12.50"), std::string::npos);

  // A list that cannot be read is not taken for a list without the name.
  fs::remove(config_ + "/CustomInfo.dat");
  fs::create_directory(config_ + "/CustomInfo.dat");
  r = Scan({"--customer", "张三", root_});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("CustomInfo.dat"), std::string::npos) << r.err;
  EXPECT_EQ(Scan({"--customer", "张三", "--price", "20", root_}).status, 0);

  EXPECT_NE(Scan({"--help"}).out.find("--customer NAME: prices every row"), std::string::npos);
}

// What could not be read is counted in the JSON and gives its own exit status;
// --jobs changes nothing in the output.
TEST_F(ScanCommandTest, PartialScanHasItsOwnStatusAndCounts) {
  auto whole = Scan({"--subfolders", "--format", "json", root_});
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_NE(whole.out.find("\"skipped\":{\"folders\":0,\"linkLoops\":0,\"files\":0}}"),
            std::string::npos)
      << whole.out;
  for (const char* jobs : {"1", "3", "64"}) {
    auto r = Scan({"--subfolders", "--jobs", jobs, "--format", "json", root_});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, whole.out) << jobs;
  }
  EXPECT_EQ(Scan({"--jobs", "0", root_}).status, 2);
  EXPECT_EQ(Scan({"--jobs", "257", root_}).status, 2);

#ifndef _WIN32
  // Links that cannot be followed are a POSIX matter here.
  fs::create_symlink("IMG_2.jpg/inside", root_ + "/through-a-file");
  fs::create_symlink("loop2", root_ + "/loop1");
  fs::create_symlink("loop1", root_ + "/loop2");
  auto r = Scan({"--subfolders", "--format", "json", root_});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.out.find("\"skipped\":{\"folders\":1,\"linkLoops\":2,\"files\":0}}"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("1 folder(s)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2 link(s)"), std::string::npos) << r.err;
  // The rows found are all there.
  EXPECT_NE(r.out.find("b.gif"), std::string::npos);
#endif
  // Without subfolders nothing is entered, so nothing is missed.
  EXPECT_EQ(Scan({"--format", "json", root_}).status, 0);
  EXPECT_NE(Scan({"--help"}).out.find("3 done, but"), std::string::npos);
}

// Every file the scan reads or writes may be named in Chinese, in kana or with an
// emoji: the folder scanned, the pictures, the settings folder and the exports.
TEST_F(ScanCommandTest, NamesOutsideTheCodePageEverywhere) {
  const std::string sep(1, PathSeparator());
  const std::string order = PathText(dir_ / "订单 王先生");
  fs::create_directories(PathFromText(order + sep + "カナ😀"));
  test::JpegLayout jpeg;
  jpeg.width = jpeg.height = 16;
  jpeg.xDensity = jpeg.yDensity = 300;
  WriteBytes(PathFromText(order + sep + "照片.jpg"), test::MakeJpeg(jpeg));
  WriteBytes(PathFromText(order + sep + "カナ😀" + sep + "写真😀.gif"), test::MakeGif(96, 96));
  config_ = PathText(dir_ / "设置 😀");
  fs::create_directory(PathFromText(config_));
  WriteBytes(PathFromText(config_ + sep + "Config.dat"), "[Setting]\r\nmj=2\r\n");

  auto r = Scan({"--subfolders", "--format", "json", order});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"照片.jpg\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"写真😀.gif\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"" + TsvText("订单 王先生" + sep + "カナ😀") + "\""), std::string::npos) << r.out;
  // Config.dat was read from its Chinese-named folder: areas with 2 decimals.
  EXPECT_NE(r.out.find("\"area\":\"0.00\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"skipped\":{\"folders\":0,\"linkLoops\":0,\"files\":0}}"),
            std::string::npos)
      << r.out;

  const std::string exports = PathText(dir_ / "导出 文件夹");
  fs::create_directory(PathFromText(exports));
  const std::string txt = exports + sep + "清单 😀.txt";
  r = Scan({"--subfolders", "--format", "txt", "--output", txt, order});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = test::ReadBytes(PathFromText(txt));
  EXPECT_NE(text.find(Utf8ToGb18030("照片.jpg")), std::string::npos);
  EXPECT_EQ(text, Scan({"--subfolders", "--format", "txt", order}).out);

  const std::string xlsx = exports + sep + "清单 😀.xlsx";
  r = Scan({"--subfolders", "--format", "xlsx", "--output", xlsx, order});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadBytes(PathFromText(xlsx)).substr(0, 4), std::string("PK\x03\x04", 4));

  // A failure names the file as it is called.
  r = Scan({"--format", "txt", "--output", exports + sep + "没有" + sep + "清单.txt", order});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("没有" + TsvText(sep) + "清单.txt"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tabulon
