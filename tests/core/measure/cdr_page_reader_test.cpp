// CorelDRAW pages through the reader module: generated files of several
// versions, checked against what libcdr's own cdr2raw prints for them, and the
// files the reader refuses.
#include "core/measure/cdr_page_reader.h"

#include "core/measure/cdr_chunk_walk.h"

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/measure/file_source.h"
#include "core/measure/measure_picture.h"
#include "core/fs/path_text.h"
#include "support/cdr_writer.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

using test::CdrLayout;
using test::CdrPageSize;

// Wraps the bytes in a FileSource and runs the reader, so each test can hand over a generated file
// as a plain string.
DocumentPages Read(const std::string& bytes) {
  FileSource source(bytes);
  return ReadCdrPages(source);
}

struct CdrCase {
  const char* name;
  CdrLayout layout;
  bool package = false;  // in the zip package of newer versions

  // Builds the RIFF form first; a package case then wraps that same RIFF data, so plain and
  // packaged cases of one layout share their pages.
  std::string Bytes() const {
    const std::string riff = test::MakeCdr(layout);
    return package ? test::MakeCdrPackage(riff) : riff;
  }
};

// Google Test prints a parameter through this in failure messages and test listings, so a failing
// case shows its name rather than its bytes.
void PrintTo(const CdrCase& c, std::ostream* os) { *os << c.name; }

constexpr CdrPageSize kA4{8.2677, 11.6929};

// Covers the version letters '5' through 'F', page counts from one to four, landscape and tiny or
// very wide pages, and the compressed and packaged forms, alone and together.
std::vector<CdrCase> Cases() {
  return {
      {"OnePage", {'9', {kA4}}},
      {"PagesOfDifferentSizes", {'D', {kA4, {47.2441, 23.622}, {3, 2}, {0.5, 30}}}},
      {"Landscape", {'6', {{11.6929, 8.2677}}}},
      {"SixteenBitCoordinates", {'5', {{8.5, 11}, {32.5, 4.25}}}},
      {"Version7", {'7', {{10, 10}, {20, 5}}}},
      {"Compressed", {'9', {kA4, {20, 5}}, 0, true}},
      {"CompressedWithPadding", {'D', {{5, 5}}, 3u << 20, true}},
      {"Package", {'E', {kA4, {20, 5}}}, true},
      {"PackageCompressed", {'F', {{11.6929, 8.2677}}, 0, true}, true},
  };
}

class CdrPagesTest : public testing::TestWithParam<CdrCase> {};

// Checks the reader against the sizes the layout was written with, allowing half of one coordinate
// step. For A4 at 32-bit coordinates, 8.2677 in is 595.2744 pt, with a tolerance of 72 / 254000 /
// 2, about 0.00014 pt; 16-bit files get 0.036 pt.
TEST_P(CdrPagesTest, PageSizes) {
  const CdrCase& c = GetParam();
  const DocumentPages pages = Read(c.Bytes());
  ASSERT_EQ(pages.status, DocumentStatus::Measured) << pages.detail;
  ASSERT_EQ(pages.pages.size(), c.layout.pages.size());
  // 16-bit coordinates count thousandths of an inch, 32-bit ones 1/254000 inch.
  const double step = c.layout.version == '5' ? 0.001 : 1 / 254000.0;
  for (std::size_t i = 0; i < pages.pages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(pages.pages[i].widthPt, c.layout.pages[i].widthIn * 72, step * 72 / 2);
    EXPECT_NEAR(pages.pages[i].heightPt, c.layout.pages[i].heightIn * 72, step * 72 / 2);
  }
}

// The page sizes cdr2raw prints (in inches, four decimals) for a file.
std::vector<CdrPageSize> Cdr2rawPages(const std::string& path, int& status) {
  // The path goes to the tool as text, and its exit status is handed back to the caller alongside
  // the parsed pages.
  const test::ProcessResult raw = test::RunProcess({"cdr2raw", path});
  status = raw.status;
  std::vector<CdrPageSize> pages;
  std::istringstream lines(raw.out);
  std::string line;
  while (std::getline(lines, line)) {
    CdrPageSize page;
    // Lines that do not match, or match only in part, are skipped. Note that cdr2raw prints the
    // height before the width.
    if (std::sscanf(line.c_str(), " startPage(svg:height: %lfin, svg:width: %lfin)", &page.heightIn, &page.widthIn) == 2)
      pages.push_back(page);
  }
  return pages;
}

// libcdr's own tool reads the same file: its pages are ours.
TEST_P(CdrPagesTest, AgreesWithCdr2raw) {
  const CdrCase& c = GetParam();
  test::TempDir dir;
  const std::string cdr = c.Bytes();
  test::WriteBytes(dir / "t.cdr", cdr);
  int status = -1;
  const std::vector<CdrPageSize> expected = Cdr2rawPages(PathText(dir / "t.cdr"), status);
  // A nonzero status means cdr2raw itself failed on the file, so no comparison would mean
  // anything.
  ASSERT_EQ(status, 0);
  const DocumentPages pages = Read(cdr);
  ASSERT_EQ(pages.status, DocumentStatus::Measured) << pages.detail;
  ASSERT_EQ(pages.pages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    // cdr2raw rounds to four decimals of an inch, so the tolerance is half the last digit: 0.00005
    // in, or 0.0036 pt.
    EXPECT_NEAR(pages.pages[i].widthPt, expected[i].widthIn * 72, 0.00005 * 72);
    EXPECT_NEAR(pages.pages[i].heightPt, expected[i].heightIn * 72, 0.00005 * 72);
  }
}

// The name generator turns each case's name into the test name, so names in Cases() must be
// distinct identifiers.
INSTANTIATE_TEST_SUITE_P(Layouts, CdrPagesTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CdrCase>& p) { return std::string(p.param.name); });

struct RefusedCase {
  const char* name;
  std::string bytes;
  DocumentStatus status;
  const char* detail;  // Unreadable: the reason given
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

std::string Truncated(std::string bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// The file with the version letter of its RIFF form replaced.
std::string WithVersionLetter(std::string bytes, char letter) {
  // The form tag sits at bytes 8 to 11 after "RIFF" and its size, as in "CDR9". Byte 11 is
  // therefore the version letter.
  bytes[11] = letter;
  return bytes;
}

std::vector<RefusedCase> RefusedCases() {
  const std::string twoPages = test::MakeCdr({'9', {kA4, {20, 10}}});
  std::string wave = "RIFF";
  // A well-formed RIFF file of another form. The reader must answer NotThisKind for it, with no
  // reason given, rather than Unreadable.
  wave += std::string("\x24\0\0\0WAVEfmt \x10\0\0\0", 16) + std::string(16, '\x01');
  // Unreadable files carry a fixed reason. Files that are not CorelDRAW at all (another RIFF form,
  // the "WL" mark, empty input) are NotThisKind with an empty detail.
  return {
      {"TruncatedInThePages", Truncated(twoPages, twoPages.size() - 30), DocumentStatus::Unreadable, "damaged CorelDRAW file"},
      {"TruncatedAfterTheHeader", Truncated(twoPages, 40), DocumentStatus::Unreadable, "damaged CorelDRAW file"},
      {"UnknownVersion", WithVersionLetter(twoPages, '0'), DocumentStatus::Unreadable, "CorelDRAW version not supported"},
      {"OnlyTheMasterPage", test::MakeCdr({'9', {}}), DocumentStatus::Unreadable, "no pages"},
      {"PageOfNoSize", test::MakeCdr({'9', {kA4, {0, 10}}}), DocumentStatus::Unreadable, "CorelDRAW page without a size"},
      {"OtherRiff", wave, DocumentStatus::NotThisKind, ""},
      {"OldestFormMark", "WL" + std::string(200, '\xff'), DocumentStatus::NotThisKind, ""},
      {"Empty", "", DocumentStatus::NotThisKind, ""},
  };
}

class CdrRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(CdrRefusedTest, StatusAndReason) {
  const RefusedCase& c = GetParam();
  const DocumentPages pages = Read(c.bytes);
  EXPECT_EQ(pages.status, c.status);
  EXPECT_EQ(pages.detail, c.detail);
  // No refused file may leak partial pages, whatever its status.
  EXPECT_TRUE(pages.pages.empty());
}

// What we refuse, libcdr's own tool gets no set of sized pages from either: it
// fails, draws no page, or draws a page without a size.
TEST_P(CdrRefusedTest, Cdr2rawGetsNoSizedPages) {
  const RefusedCase& c = GetParam();
  test::TempDir dir;
  test::WriteBytes(dir / "t.cdr", c.bytes);
  int status = -1;
  const std::vector<CdrPageSize> pages = Cdr2rawPages(PathText(dir / "t.cdr"), status);
  bool unsized = false;
  // A page counts as unsized unless both sides are above zero, which also catches NaN.
  for (const CdrPageSize& page : pages) unsized = unsized || !(page.widthIn > 0 && page.heightIn > 0);
  // Any one of the three outcomes is enough; the page count is printed to show what cdr2raw did
  // get.
  EXPECT_TRUE(status != 0 || pages.empty() || unsized) << pages.size() << " pages";
}

INSTANTIATE_TEST_SUITE_P(Files, CdrRefusedTest, testing::ValuesIn(RefusedCases()),
                         [](const testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

TEST(CdrLimitsTest, PageLimit) {
  // Exactly kMaxDocumentPages pages is still measured; one page more is refused as a whole rather
  // than cut short.
  std::vector<CdrPageSize> sizes(kMaxDocumentPages, CdrPageSize{1, 2});
  DocumentPages pages = Read(test::MakeCdr({'9', sizes}));
  ASSERT_EQ(pages.status, DocumentStatus::Measured) << pages.detail;
  EXPECT_EQ(pages.pages.size(), kMaxDocumentPages);
  sizes.push_back({3, 4});
  pages = Read(test::MakeCdr({'9', sizes}));
  EXPECT_EQ(pages.status, DocumentStatus::Unreadable);
  EXPECT_EQ(pages.detail, "too many pages");
}

// Limits of our own, on files libcdr would read (given the memory and stack):
// a small file whose compressed drawing unpacks past the limit, plain or in a
// package, and lists nested past the limit are refused before libcdr walks them.
TEST(CdrLimitsTest, CompressedBombRefused) {
  const std::string bomb = test::MakeCdr({'E', {kA4}, 2 * kCdrUnpackFloor, true});
  // The file is so small that even kCdrUnpackRatio times its size stays under kCdrUnpackFloor.
  // Unpacking to twice the floor is therefore caught by the floor itself.
  ASSERT_LT(bomb.size() * kCdrUnpackRatio, kCdrUnpackFloor);
  for (const std::string& bytes : {bomb, test::MakeCdrPackage(bomb)}) {
    // Labels each of the two passes, plain and packaged, by the file's first two bytes.
    SCOPED_TRACE(bytes.substr(0, 2));
    const DocumentPages pages = Read(bytes);
    EXPECT_EQ(pages.status, DocumentStatus::Unreadable);
    EXPECT_EQ(pages.detail, "CorelDRAW file unpacks too large");
  }
}

TEST(CdrLimitsTest, NestingLimit) {
  // One level under the limit may fail for other reasons, but never with the nesting reason.
  DocumentPages pages = Read(test::MakeNestedCdr(kCdrMaxNesting - 1));
  EXPECT_NE(pages.detail, "CorelDRAW file nested too deep");
  // Both the depth just past the limit and a far deeper one must be refused with the same reason.
  for (int depth : {kCdrMaxNesting + 1, 5000}) {
    SCOPED_TRACE(depth);
    pages = Read(test::MakeNestedCdr(depth));
    EXPECT_EQ(pages.status, DocumentStatus::Unreadable);
    EXPECT_EQ(pages.detail, "CorelDRAW file nested too deep");
  }
}

TEST(CdrLimitsTest, GiantFileRefusedUnread) {
  std::string giant = test::MakeCdr({'9', {kA4}});
  // The padding only makes the file one byte too long; its CorelDRAW content stays valid.
  giant.resize(kCdrMaxFileSize + 1);
  FileSource source(giant);
  const DocumentPages pages = ReadCdrPages(source);
  EXPECT_EQ(pages.status, DocumentStatus::Unreadable);
  EXPECT_EQ(pages.detail, "CorelDRAW file too large");
  // The size is refused after at most the first block has been fetched, so the body is never read.
  EXPECT_LE(source.bytes_fetched(), FileSource::kFirstBlock);
}

TEST(CdrLimitsTest, FileBeyondThePictureBudgetReadWhole) {
  // Past the read budget of pictures: the whole file is read, once.
  const std::string large = test::MakeCdr({'9', {kA4}, FileSource::kReadBudget + (1u << 20)});
  FileSource source(large);
  const DocumentPages pages = ReadCdrPages(source);
  ASSERT_EQ(pages.status, DocumentStatus::Measured) << pages.detail;
  // The whole file is fetched, and at most two first blocks more, so it is read once and not again
  // in pieces.
  EXPECT_GE(source.bytes_fetched(), large.size());
  EXPECT_LE(source.bytes_fetched(), large.size() + 2 * FileSource::kFirstBlock);
}

// Judges only the head bytes. A RIFF form must begin "CDR" or "cdr" and be complete; a zip head
// must name the entry content/riffData.cdr; another RIFF form, another zip entry or the "WL" mark
// is not enough.
TEST(CdrHeadTest, LooksLikeCdr) {
  const struct {
    std::string head;
    bool expected;
  } cases[] = {
      {std::string("RIFF\x10\0\0\0CDR9vrsn", 16), true},
      {std::string("RIFF\x10\0\0\0cdrAvrsn", 16), true},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), false},
      {std::string("RIFF\x10\0\0\0CD", 10), false},
      {std::string("PK\3\4", 4) + std::string(26, '\0') + "content/riffData.cdr", true},
      {test::MakeCdrPackage("RIFF"), true},
      {std::string("PK\3\4", 4) + std::string(26, '\0') + "word/document.xml", false},
      {"WLx", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    EXPECT_EQ(LooksLikeCdr(c.head), c.expected);
  }
}

// Through MeasurePicture, by content whatever the name: one vector page per
// page, numbered; a damaged file is unreadable with the reason.
TEST(MeasureCdrTest, PagesAndDamagedFiles) {
  test::TempDir dir;
  const std::string cdr = test::MakeCdr({'D', {kA4, {39.3701, 19.685}}});
  for (const char* name : {"sign.cdr", "sign.CDR", "misnamed.jpg"}) {
    SCOPED_TRACE(name);
    test::WriteBytes(dir / name, cdr);
    // The file is judged by its content, so misnamed.jpg with CorelDRAW bytes is still measured as
    // CorelDRAW.
    const MeasureResult result = MeasurePicture(dir / name);
    ASSERT_TRUE(result.ok) << result.error.Message();
    ASSERT_EQ(result.pageCount(), 2u);
    EXPECT_EQ(result.Page(1).kind, PictureKind::Vector);
    EXPECT_EQ(result.Page(1).page, 1);
    // 8.2677 in × 2.54 gives 21.0 cm, and page 2's 39.3701 in gives 100 cm. A vector page has
    // resolution 0.
    EXPECT_NEAR(result.Page(1).widthCm, 21.0, 1e-3);
    EXPECT_NEAR(result.Page(1).heightCm, 29.7, 1e-3);
    EXPECT_EQ(result.Page(1).resolution, 0);
    EXPECT_EQ(result.Page(2).page, 2);
    EXPECT_NEAR(result.Page(2).widthCm, 100.0, 1e-3);
    EXPECT_NEAR(result.Page(2).heightCm, 50.0, 1e-3);
  }
  // Keeping half of a valid file is enough to bring the reason "damaged CorelDRAW file" through
  // MeasurePicture.
  test::WriteBytes(dir / "broken.cdr", Truncated(cdr, cdr.size() / 2));
  const MeasureResult broken = MeasurePicture(dir / "broken.cdr");
  EXPECT_FALSE(broken.ok);
  EXPECT_TRUE(broken.error.unreadable());
  EXPECT_EQ(broken.error.Message(), "damaged CorelDRAW file");
}

}  // namespace
}  // namespace tabulon
