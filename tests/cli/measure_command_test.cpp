/*
 * Runs the built command-line program as a child process with its "measure" subcommand and checks
 * its standard output, standard error and exit status. A fixture writes a JPEG, a PNG with a
 * hard-to-print name, a text file and a missing path into a temporary folder, and each test passes
 * some of them as arguments. The expected results show exit status 0 when every file is measured,
 * 1 when any file fails and 2 for a usage error. Tests for PDF, HEIF and CorelDRAW files are
 * compiled only when those readers are built, and they also run a copy of the program that has no
 * reader modules beside it.
 */
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fs/path_text.h"
#include "core/measure/measure_picture.h"
#include "core/text/number_text.h"
#include "core/fs/path_text.h"
#ifdef TABULON_HAVE_CDR
#include "support/cdr_writer.h"
#endif
#ifdef TABULON_HAVE_PDF_HEIF
#include "support/heif_writer.h"
#include "support/pdf_writer.h"
#endif
#include "support/picture_writer.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

using test::Lines;
using test::RunProcess;
using test::TempDir;

#ifndef _WIN32
// Writes two lowercase hex digits per byte, high nibble first, so the result can be compared with
// what Python's bytes.hex() prints for the same path.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}
#endif

// A path as a TSV field: backslashes (Windows separators) are written doubled.
std::string TsvText(const std::string& text) {
  // Doubles every backslash and copies all other characters unchanged, so "C:\a" becomes "C:\\a".
  std::string out;
  for (char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

// Gives each test a fresh temporary folder with four paths. Only the JPEG and the PNG are pictures
// that can be measured.
class MeasureCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    test::JpegLayout layout;
    layout.width = layout.height = 16;
    layout.xDensity = layout.yDensity = 300;
    // The expected output reports 3000 x 4500 pixels, not the 16 x 16 image, so these claimed
    // sizes are what gets measured. At 300 dpi that is 10 by 15 inches, or 25.4 by 38.1 cm.
    layout.claimedWidth = 3000;
    layout.claimedHeight = 4500;
    jpeg_ = PathText(dir_ / "photo.jpg");
    test::WriteBytes(jpeg_, test::MakeJpeg(layout));
#ifdef _WIN32
    png_ = PathText(dir_ / "\xE6\xB5\x8B \xE8\xAF\x95.png");  // UTF-8 with a blank
#else
    // On POSIX the name is built as raw bytes with string(), not PathText, so the program receives
    // bytes that are not valid UTF-8.
    png_ = (dir_ / "\xB2\xE2 \"q\"\\.png").string();  // GBK bytes, a quote, a backslash
#endif
    // 11811 dots per metre times 0.0254 gives 299.9994 dpi. For 1000 pixels, 1000 / 11811 m gives
    // 8.46668 cm, which is the long expected width.
    test::WriteBytes(PathFromText(png_), test::MakePng({.width = 1000, .height = 500, .phys = true,
                                                        .xPpm = 11811, .yPpm = 11811}));
    text_ = PathText(dir_ / "notes.txt");
    test::WriteBytes(text_, "not a picture");
    // This file is never written, so measuring it fails with the system's error text.
    missing_ = PathText(dir_ / "missing.jpg");
  }

  TempDir dir_;
  std::string jpeg_, png_, text_, missing_;
};

TEST_F(MeasureCommandTest, TsvKeepsArgumentOrderAndReportsFailures) {
  // One failing file does not stop the others: every argument gets one line in argument order, and
  // the two failures make the status 1.
  auto r = RunProcess({TABULON_CLI_PATH, "measure", text_, jpeg_, missing_, png_});
  EXPECT_EQ(r.status, 1);
#ifdef _WIN32
  const std::string pngShown = TsvText(png_);
#else
  // On POSIX the expected line shows each non-UTF-8 byte as \x with two uppercase hex digits,
  // keeps the quote as it is and doubles the backslash.
  const std::string pngShown = dir_.path().string() + "/\\xB2\\xE2 \"q\"\\\\.png";
#endif
  // The JPEG area is 0.254 m times 0.381 m, which is 0.096774 m², printed with six decimals. The
  // last two fields are the kind and the page, and a raster file has page 0.
  std::vector<std::string> expected = {
      TsvText(text_) + "\tfail\tnot a picture that can be measured",
      TsvText(jpeg_) + "\tok\t3000\t4500\t300\t25.4\t38.1\t0.096774\traster\t0",
      TsvText(missing_) + "\tfail\tNo such file or directory",
      pngShown + "\tok\t1000\t500\t299.9994\t8.466683600033868\t"
            "4.233341800016934\t0.003584\traster\t0",
  };
  EXPECT_EQ(Lines(r.out), expected);
  EXPECT_EQ(r.err, "");

  // Checks that the space-separated "--format tsv" form is accepted and that one file gives
  // exactly one line.
  r = RunProcess({TABULON_CLI_PATH, "measure", "--format", "tsv", jpeg_});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Lines(r.out).size(), 1u);
}

// Pictures named in Chinese, in kana and with an emoji, inside a Chinese-named
// folder: the names reach the system as typed.
TEST_F(MeasureCommandTest, NamesOutsideTheCodePageAreMeasured) {
  const std::filesystem::path folder = dir_ / "订单 王先生";
  std::filesystem::create_directory(folder);
  std::vector<std::string> args = {TABULON_CLI_PATH, "measure"};
  // Each name is converted with PathFromText so that it reaches the file system as the UTF-8 text
  // typed here, on every platform.
  for (const char* name : {"照片.png", "カナ.png", "😀.png"}) {
    args.push_back(PathText(folder / PathFromText(name)));
    test::WriteBytes(PathFromText(args.back()), test::MakePng({.width = 1000, .height = 500}));
  }
  auto r = RunProcess(args);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].rfind(TsvText(args[i + 2]) + "\tok\t1000\t500\t", 0), 0u) << lines[i];
}

// The JSON lines are read back by an independent parser: Python recovers the
// path bytes and the full-precision doubles.
#ifndef _WIN32
// Read back by Python on the host: POSIX builds only.
TEST_F(MeasureCommandTest, JsonReadsBackExactly) {
  // The text file makes the status 1, and its failure must still appear as a JSON line between the
  // two pictures.
  auto r = RunProcess({TABULON_CLI_PATH, "measure", "--format=json", png_, text_, jpeg_});
  ASSERT_EQ(r.status, 1) << r.err;
  std::string jsonFile = (dir_ / "out.json").string();
  test::WriteBytes(jsonFile, r.out);
  // The surrogatepass setting and os.fsencode turn escaped bytes back into the original path
  // bytes. Python's repr prints the shortest text that reads back as the same double.
  const char* script =
      "import json, os, sys\n"
      "for line in open(sys.argv[1], encoding='utf-8', errors='surrogatepass'):\n"
      "    o = json.loads(line)\n"
      "    fields = [os.fsencode(o['path']).hex(), str(o['ok'])]\n"
      "    if o['ok']:\n"
      "        fields += [repr(o[k]) for k in ('widthCm', 'heightCm', 'areaM2',\n"
      "                   'pixelWidth', 'pixelHeight', 'resolution')]\n"
      "    else:\n"
      "        fields.append(o['error'])\n"
      "    print(' '.join(fields))\n";
  auto py = RunProcess({"/usr/bin/python3", "-c", script, jsonFile});
  ASSERT_EQ(py.status, 0) << py.err << r.out;
  std::vector<std::string> lines = Lines(py.out);
  ASSERT_EQ(lines.size(), 3u) << py.out;

  auto expectOk = [](const std::string& line, const std::string& path) {
    SCOPED_TRACE(line);
    PictureInfo info;
    // The expected values come from measuring the file in this process, so exact equality holds
    // only if the JSON kept every bit of each double.
    ASSERT_TRUE(MeasurePicture(path, info));
    std::stringstream in(line);
    std::string hex, ok, w, h, a, pw, ph, res;
    in >> hex >> ok >> w >> h >> a >> pw >> ph >> res;
    EXPECT_EQ(hex, Hex(path));
    EXPECT_EQ(ok, "True");
    EXPECT_EQ(ParseNumber(w), info.widthCm);
    EXPECT_EQ(ParseNumber(h), info.heightCm);
    EXPECT_EQ(ParseNumber(a), info.areaM2);
    EXPECT_EQ(ParseNumber(pw), info.pixelWidth);
    EXPECT_EQ(ParseNumber(ph), info.pixelHeight);
    EXPECT_EQ(ParseNumber(res), info.resolution);
  };
  expectOk(lines[0], png_);
  // A failed entry prints only the path, False and the error text, with no number fields.
  EXPECT_EQ(lines[1], Hex(text_) + " False not a picture that can be measured");
  expectOk(lines[2], jpeg_);
}
#endif

#ifdef TABULON_HAVE_PDF_HEIF
// A vector file gives one line per page, with its kind and page number; a
// locked one fails with the reason.
TEST_F(MeasureCommandTest, VectorFilesOneLinePerPage) {
  // 595.2756 by 841.8898 points divided by 72 and multiplied by 2.54 gives about 21.0000003 by
  // 29.7000013 cm. The wide page of 720 by 360 points gives 25.4 by 12.7 cm.
  test::PdfPage a4, wide;
  a4.mediaBox = test::PdfBox{0, 0, 595.2756, 841.8898};
  wide.mediaBox = test::PdfBox{0, 0, 720, 360};
  const std::string pdf = PathText(dir_ / "poster.pdf");
  test::WriteBytes(pdf, test::MakePdf({{a4, wide}}));
  const std::string locked = PathText(dir_ / "locked.pdf");
  test::WriteBytes(locked, test::EncryptPdf(test::MakePdf({{a4}}), "pw", "owner"));
  const std::string eps = PathText(dir_ / "logo.eps");
  // A bounding box of 144 by 72 points gives 5.08 by 2.54 cm on a single page.
  test::WriteBytes(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n%%EndComments\n");

  auto r = RunProcess({TABULON_CLI_PATH, "measure", pdf, locked, eps, jpeg_});
  EXPECT_EQ(r.status, 1);
  // Vector pages show zero pixel size and zero resolution, with kind "vector" and a page number
  // that starts at 1. The locked PDF fails and makes the status 1.
  const std::vector<std::string> expected = {
      TsvText(pdf) + "\tok\t0\t0\t0\t21.000000333333332\t29.700001277777776\t0.062370\tvector\t1",
      TsvText(pdf) + "\tok\t0\t0\t0\t25.4\t12.7\t0.032258\tvector\t2",
      TsvText(locked) + "\tfail\tPDF needs a password",
      TsvText(eps) + "\tok\t0\t0\t0\t5.08\t2.54\t0.001290\tvector\t1",
      TsvText(jpeg_) + "\tok\t3000\t4500\t300\t25.4\t38.1\t0.096774\traster\t0",
  };
  EXPECT_EQ(Lines(r.out), expected);

  // There is no failing file this time, so the status is 0. The two PDF pages and the JPEG give
  // three JSON lines.
  r = RunProcess({TABULON_CLI_PATH, "measure", "--format", "json", pdf, jpeg_});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_NE(lines[0].find(R"("kind":"vector","page":1,"pages":2})"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(R"("kind":"vector","page":2,"pages":2})"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(R"("widthCm":25.4,"heightCm":12.7,)"), std::string::npos) << lines[1];
  // A raster file reports page 0 of 0 pages in JSON as well.
  EXPECT_NE(lines[2].find(R"("kind":"raster","page":0,"pages":0})"), std::string::npos) << lines[2];
}
#endif

#ifdef TABULON_HAVE_CDR
// A CorelDRAW file gives one line per page from the reader module beside the
// program; a damaged one fails with the reason, in measure and in scan alike.
TEST_F(MeasureCommandTest, CorelDrawPagesAndDamagedFiles) {
  const std::string cdr = PathText(dir_ / "sign.cdr");
  // The expected lines turn 10 by 5 into 25.4 by 12.7 cm and 2 by 4 into 5.08 by 10.16 cm.
  test::WriteBytes(cdr, test::MakeCdr({'D', {{10, 5}, {2, 4}}}));
  const std::string damaged = PathText(dir_ / "broken.cdr");
  // Keeping only the first 60 bytes is what makes this file fail as damaged.
  test::WriteBytes(damaged, test::MakeCdr({'9', {{10, 5}}}).substr(0, 60));

  auto r = RunProcess({TABULON_CLI_PATH, "measure", cdr, damaged});
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> expected = {
      TsvText(cdr) + "\tok\t0\t0\t0\t25.4\t12.7\t0.032258\tvector\t1",
      TsvText(cdr) + "\tok\t0\t0\t0\t5.08\t10.16\t0.005161\tvector\t2",
      TsvText(damaged) + "\tfail\tdamaged CorelDRAW file",
  };
  EXPECT_EQ(Lines(r.out), expected) << r.err;

  r = RunProcess({TABULON_CLI_PATH, "measure", "--format", "json", cdr});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_NE(lines[1].find(R"("kind":"vector","page":2,"pages":2})"), std::string::npos) << lines[1];

  test::TempDir folder;
  test::WriteBytes(folder / "sign.cdr", test::MakeCdr({'D', {{10, 5}, {2, 4}}}));
  test::WriteBytes(folder / "broken.cdr", test::MakeCdr({'9', {{10, 5}}}).substr(0, 60));
  // The scan subcommand reports the same damaged file on standard error instead of as a row, and
  // labels the second page of the good file in its output.
  r = RunProcess({TABULON_CLI_PATH, "scan", "--format", "json", PathText(folder.path())});
  EXPECT_NE(r.out.find("sign.cdr 第2页"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("cannot measure " + PathText(folder / "broken.cdr") + ": damaged CorelDRAW file"),
            std::string::npos)
      << r.err;
}
#endif

#if !defined(_WIN32) && (defined(TABULON_HAVE_PDF_HEIF) || defined(TABULON_HAVE_CDR))
// The PDF, HEIF and CorelDRAW readers are modules beside the program, loaded on
// the first such file: the program measures these files through them, and a
// copy of the program without them measures its other files and says why it
// cannot read these.
TEST_F(MeasureCommandTest, ReaderModulesBesideTheProgram) {
  struct Case {
    std::string name;
    std::string bytes;
    // These are the fields after the path, compared as a prefix, so the HEIC case checks only its
    // pixel size.
    std::string measured;  // the line's fields after the path
    std::string module;    // the file name the failure names
    std::string failure;
  };
  std::vector<Case> cases;
#ifdef TABULON_HAVE_PDF_HEIF
  test::PdfPage wide;
  wide.mediaBox = test::PdfBox{0, 0, 720, 360};
  cases.push_back({"poster.pdf", test::MakePdf({{wide}}), "\tok\t0\t0\t0\t25.4\t12.7\t0.032258\tvector\t1",
                   "tabulon-pdf-heif-reader.so", "\tfail\tPDF and HEIF reader not available: "});
  const std::string heic = test::MakeHeif({});
  // An empty result means no HEIF file could be made, and the test stops here rather than
  // expecting a result.
  ASSERT_FALSE(heic.empty()) << "no HEVC encoder";
  cases.push_back({"phone.heic", heic, "\tok\t64\t48\t", "tabulon-pdf-heif-reader.so",
                   "\tfail\tPDF and HEIF reader not available: "});
#endif
#ifdef TABULON_HAVE_CDR
  cases.push_back({"sign.cdr", test::MakeCdr({'D', {{10, 5}}}), "\tok\t0\t0\t0\t25.4\t12.7\t0.032258\tvector\t1",
                   "tabulon-cdr-reader.so", "\tfail\tCorelDRAW reader not available: "});
#endif
  // The copy sits in a folder of its own, so no reader module is found beside it.
  const std::filesystem::path alone = dir_ / "alone" / "bin" / "tabulon-cli";
  std::filesystem::create_directories(alone.parent_path());
  std::filesystem::copy_file(TABULON_CLI_PATH, alone);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = PathText(dir_ / c.name);
    test::WriteBytes(file, c.bytes);

    auto r = RunProcess({TABULON_CLI_PATH, "measure", file, jpeg_});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // The installed program measures the file through its module. Its JPEG line is the same as in
    // the other tests.
    EXPECT_EQ(lines[0].rfind(file + c.measured, 0), 0u) << lines[0];

    r = RunProcess({PathText(alone), "measure", file, jpeg_});
    EXPECT_EQ(r.status, 1) << r.err;
    lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // Without the module the file fails with a message that names the missing module, and the JPEG
    // after it is still measured.
    EXPECT_EQ(lines[0].rfind(file + c.failure, 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.module), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], jpeg_ + "\tok\t3000\t4500\t300\t25.4\t38.1\t0.096774\traster\t0");
  }
}
#endif

// Status 2 covers missing arguments, unknown formats, options and subcommands, and a missing
// option value. In every such case nothing is written to standard output and an error is written
// to standard error.
TEST_F(MeasureCommandTest, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"measure"}, 2},
      {{"measure", "--format", "xml", jpeg_}, 2},
      {{"measure", "--format"}, 2},
      {{"measure", "--colour", jpeg_}, 2},
      {{"frobnicate", jpeg_}, 2},
      {{}, 2},
      {{"measure", "--", "-not-an-option"}, 1},  // after "--" it is a file name
      {{"measure", jpeg_, jpeg_}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {TABULON_CLI_PATH};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    auto r = RunProcess(args);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 2) {
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err, "");
    }
  }
}

}  // namespace
}  // namespace tabulon
