// tabulon-cli scan --format pdf: the printed pages written without a display.
#include <filesystem>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/gb18030.h"
#include "support/picture_writer.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using test::RunProcess;
using test::TempDir;
using test::WriteBytes;

// Writes three identical 3000 x 4500 JPEGs at 300 dpi and an empty settings folder. The PDF path
// is only a target that the tests write to.
class ScanPdfTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = (dir_ / "order").string();
    fs::create_directories(root_);
    for (int i = 1; i <= 3; ++i) {
      test::JpegLayout jpeg;
      jpeg.width = jpeg.height = 16;
      jpeg.xDensity = jpeg.yDensity = 300;
      jpeg.claimedWidth = 3000;
      jpeg.claimedHeight = 4500;
      WriteBytes(root_ + "/IMG_" + std::to_string(i) + ".jpg", test::MakeJpeg(jpeg));
    }
    config_ = (dir_ / "config").string();
    fs::create_directory(config_);
    pdf_ = (dir_ / "out.pdf").string();
  }

  // env removes both display variables and sets the settings folder, so a PDF written here proves
  // that the command needs no display. The program parameter lets a test run a copy of the program
  // instead.
  test::ProcessResult Scan(std::vector<std::string> args,
                           const std::string& program = TABULON_CLI_PATH) {
    // No display: the command must not need one.
    std::vector<std::string> argv = {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                     "TABULON_CONFIG_DIR=" + config_, program, "scan"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
  }


  // Reads the page count from pdfinfo's "Pages:" line and returns -1 when there is no such line,
  // so a missing or unreadable file does not match any expected count.
  static int Pages(const std::string& file) {
    std::smatch m;
    const std::string info = RunProcess({TABULON_PDFINFO, file}).out;
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
  }

  TempDir dir_;
  std::string root_, config_, pdf_;
};

TEST_F(ScanPdfTest, PrintsWithTheSettingsOfConfigDat) {
  // The title, footer name and hidden file-path column come from Config.dat. The customer's price
  // comes from CustomInfo.dat, and both files are written in GB18030.
  WriteBytes(config_ + "/Config.dat",
             Utf8ToGb18030("[Setting]\r\nPrintTile=冲印对账单\r\nPrintName=某某图文 电话 123\r\nblFilePath=0\r\n"));
  WriteBytes(config_ + "/CustomInfo.dat", Utf8ToGb18030("王记影楼\r\n30.00\r\n"));
  auto r = Scan({"--format", "pdf", "--customer", "王记影楼", "--output", pdf_, root_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Pages(pdf_), 1);
  const std::string text = RunProcess({TABULON_PDFTOTEXT, pdf_, "-"}).out;
  for (const char* expected : {"冲印对账单", "客户名称:王记影楼", "合计:", "某某图文 电话 123", "IMG_3.jpg", "序号", "金额"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // The page footer must show page 1 of 1, with any whitespace between its two parts.
  EXPECT_TRUE(std::regex_search(text, std::regex("第1页\\s+共1页"))) << text;
  // Column 12 is hidden in Config.dat: not printed.
  EXPECT_EQ(text.find("文件路径"), std::string::npos);

  const std::string fonts = RunProcess({TABULON_PDFFONTS, pdf_}).out;
  EXPECT_NE(fonts.find("UMing"), std::string::npos) << fonts;
  // Both CJK font families must be present in the PDF.
  EXPECT_NE(fonts.find("WenQuanYi"), std::string::npos) << fonts;
  // name, type, encoding, then "emb sub uni object ID": every font embedded.
  const std::vector<std::string> lines = test::Lines(fonts);
  ASSERT_GE(lines.size(), 4u) << fonts;
  // Starts at index 2 to skip pdffonts' header line and its dashed rule.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    std::istringstream fields(lines[i]);
    std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
    ASSERT_GE(f.size(), 6u) << lines[i];
    // Fields are counted from the end because font names and types can contain spaces. The object
    // ID takes two fields, so the fifth from the end is "emb".
    EXPECT_EQ(f[f.size() - 5], "yes") << lines[i];
  }
}

TEST_F(ScanPdfTest, RowHeightAndPaperDecideThePages) {
  // 30 mm rows on A5 across: two table rows on page 1 (930 - 57 high), so three
  // pictures and the totals row make two pages.
  WriteBytes(config_ + "/Config.dat", "[Setting]\r\nPrintLineHeight=300\r\n");
  // A row height of 300 means 30 mm, and landscape A5 leaves 930 - 57 units for rows, which is
  // room for two rows. Three picture rows and the totals row therefore need two pages.
  auto r = Scan({"--format", "pdf", "--paper", "A5", "--landscape", "--output", pdf_, root_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Pages(pdf_), 2);
  const std::string text = RunProcess({TABULON_PDFTOTEXT, pdf_, "-"}).out;
  EXPECT_TRUE(std::regex_search(text, std::regex("第2页\\s+共2页"))) << text;
  EXPECT_NE(text.find("客户名称:"), std::string::npos);

  r = Scan({"--format", "pdf", "--paper", "A3", "--landscape", "--output", pdf_, root_});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string info = RunProcess({TABULON_PDFINFO, pdf_}).out;
  // Landscape A3 is about 1190 or 1191 by 842 points. The regex accepts either width, with or
  // without decimals.
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size:\\s+119[01](\\.\\d+)? x 842(\\.\\d+)? pts"))) << info;
  // (2420 - 57) / 300 = 7 rows fit A3's first page.
  EXPECT_EQ(Pages(pdf_), 1);
}

TEST_F(ScanPdfTest, UsageAndWriteFailures) {
  // PDF output needs --output, so leaving it out is a usage error. B5 is not an accepted paper
  // size, and --paper with no value fails the same way.
  EXPECT_EQ(Scan({"--format", "pdf", root_}).status, 2);
  EXPECT_EQ(Scan({"--format", "pdf", "--paper", "B5", "--output", pdf_, root_}).status, 2);
  EXPECT_EQ(Scan({"--format", "pdf", "--paper"}).status, 2);
  auto r = Scan({"--format", "pdf", "--output", (dir_ / "no/such/dir/out.pdf").string(), root_});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("out.pdf"), std::string::npos) << r.err;
  // No PDF is left behind after a failed write.
  EXPECT_FALSE(fs::exists(pdf_));
}

// The PDF writer is a module beside the program, loaded only for PDF output: a
// copy of the program without it still scans, and says why it writes no PDF.
TEST_F(ScanPdfTest, WithoutTheWriterModuleOnlyPdfOutputFails) {
  const fs::path alone = dir_ / "alone" / "bin" / "tabulon-cli";
  fs::create_directories(alone.parent_path());
  fs::copy_file(TABULON_CLI_PATH, alone);
  // The copy has no writer module beside it, yet JSON output still works, because the module is
  // needed only for PDF output.
  auto json = Scan({"--format", "json", root_}, alone.string());
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("IMG_3.jpg"), std::string::npos);
  auto pdf = Scan({"--format", "pdf", "--output", pdf_, root_}, alone.string());
  EXPECT_EQ(pdf.status, 1);
  // The error names the missing module file, and no PDF is created.
  EXPECT_NE(pdf.err.find("PDF output is not available"), std::string::npos) << pdf.err;
  EXPECT_NE(pdf.err.find("tabulon-pdf-writer.so"), std::string::npos) << pdf.err;
  EXPECT_FALSE(fs::exists(pdf_));
}

}  // namespace
}  // namespace tabulon
