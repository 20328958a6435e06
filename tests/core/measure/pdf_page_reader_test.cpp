/*
 * Tests that ReadPdfPages, reading bytes through a FileSource, reports each page's size in points,
 * or refuses the file with a status and a reason. Most PDFs are generated here from a PdfLayout by
 * test::MakePdf, or from raw object strings by test::MakePdfFromObjects. The parameterized cases
 * cover which box sets the size, clipping to the media box, rotation, user units and inherited
 * attributes. On non-Windows systems the same cases are checked against pdfinfo. Refused files
 * must give no pages and a reason holding a given word. Separate tests cover damaged files that
 * are still measured, page-tree loops, the page cap and the read budget.
 */
#include "core/measure/pdf_page_reader.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/measure/file_source.h"
#include "support/pdf_writer.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

using test::PdfBox;
using test::PdfLayout;
using test::PdfPage;

// One generated layout and the size each of its pages must get, width then height, in page order.
struct PdfCase {
  const char* name;
  PdfLayout layout;
  std::vector<PageSize> expected;  // points
};

// Lets gtest print a failing case by its name.
void PrintTo(const PdfCase& c, std::ostream* os) { *os << c.name; }

// Page sets only the media box; WithTrim, WithCrop, Rotated and InUnits take a copy and set one
// more attribute, so they nest, as in WithCrop(WithTrim(Page(kA4), trim), crop).
PdfPage Page(PdfBox media) {
  PdfPage page;
  page.mediaBox = media;
  return page;
}

PdfPage WithTrim(PdfPage page, PdfBox trim) {
  page.trimBox = trim;
  return page;
}

PdfPage WithCrop(PdfPage page, PdfBox crop) {
  page.cropBox = crop;
  return page;
}

PdfPage Rotated(PdfPage page, int rotate) {
  page.rotate = rotate;
  return page;
}

PdfPage InUnits(PdfPage page, double unit) {
  page.userUnit = unit;
  return page;
}

// A page with no media box of its own, so its size must come from the box given on the layout, as
// in InheritedMediaBoxAndRotate.
PdfPage Inheriting() {
  PdfPage page;
  page.mediaBox.reset();
  return page;
}

const PdfBox kA4{0, 0, 595, 842};

// Worked numbers: TrimCutToMediaNotCrop clips the trim {100,100,700,600} to the A4 media, not to
// the crop, giving 495 by 500. UserUnitAndRotation scales 1000 by 500 by 2.5 to 2500 by 1250, then
// rotates 90 to 1250 by 2500. Rotations of -90 and 450 act like 270 and 90. In
// InheritedMediaBoxAndRotate the first page inherits the 200 by 100 box and rotation 90, giving
// 100 by 200, while the second overrides the rotation with 0.
std::vector<PdfCase> Cases() {
  return {
      {"OnePage", {{Page(kA4)}}, {{595, 842}}},
      {"PagesOfDifferentSizes",
       {{Page(kA4), Page({0, 0, 2834.65, 1417.32}), Page({0, 0, 300, 200})}},
       {{595, 842}, {2834.65, 1417.32}, {300, 200}}},
      {"TrimBoxWins", {{WithCrop(WithTrim(Page(kA4), {20, 30, 520, 780}), {10, 10, 585, 832})}}, {{500, 750}}},
      {"CropBoxWithoutTrim", {{WithCrop(Page(kA4), {10, 10, 585, 832})}}, {{575, 822}}},
      {"CropCutToMedia", {{WithCrop(Page({0, 0, 1000, 500}), {-10, -10, 800, 400})}}, {{800, 400}}},
      {"TrimCutToMediaNotCrop", {{WithTrim(WithCrop(Page(kA4), {0, 0, 400, 400}), {100, 100, 700, 600})}}, {{495, 500}}},
      {"CornersInAnyOrder", {{Page({595, 842, 0, 0})}}, {{595, 842}}},
      {"Rotate90", {{Rotated(Page(kA4), 90)}}, {{842, 595}}},
      {"Rotate180", {{Rotated(Page(kA4), 180)}}, {{595, 842}}},
      {"Rotate270Negative", {{Rotated(Page(kA4), -90)}}, {{842, 595}}},
      {"Rotate450", {{Rotated(Page(kA4), 450)}}, {{842, 595}}},
      {"RotatedTrim", {{Rotated(WithTrim(Page(kA4), {0, 0, 100, 300}), 270)}}, {{300, 100}}},
      {"UserUnit", {{InUnits(Page({0, 0, 1000, 500}), 10)}}, {{10000, 5000}}},
      {"UserUnitAndRotation", {{Rotated(InUnits(Page({0, 0, 1000, 500}), 2.5), 90)}}, {{1250, 2500}}},
      {"BadUserUnitIgnored", {{InUnits(Page(kA4), -3)}}, {{595, 842}}},
      {"InheritedMediaBoxAndRotate",
       {{Inheriting(), Rotated(Inheriting(), 0)}, PdfBox{0, 0, 200, 100}, 90},
       {{100, 200}, {200, 100}}},
  };
}

class PdfPagesTest : public testing::TestWithParam<PdfCase> {};

// Goes through FileSource, the same input path that files on disk take, so the reader sees the
// bytes only through its fetches.
DocumentPages Read(const std::string& bytes) {
  FileSource source(bytes);
  return ReadPdfPages(source);
}

// Status is asserted first, and the reader's detail is streamed, so a refused file shows its
// reason instead of a size mismatch.
TEST_P(PdfPagesTest, PageSizes) {
  const PdfCase& c = GetParam();
  const DocumentPages pages = Read(test::MakePdf(c.layout));
  ASSERT_EQ(pages.status, DocumentStatus::Measured) << pages.detail;
  ASSERT_EQ(pages.pages.size(), c.expected.size());
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(pages.pages[i].widthPt, c.expected[i].widthPt, 1e-9);
    EXPECT_NEAR(pages.pages[i].heightPt, c.expected[i].heightPt, 1e-9);
  }
}

#ifndef _WIN32
// pdfinfo (poppler) reads the same file: its trim box and rotation per page,
// times the user unit (which it does not apply), give our sizes.
TEST_P(PdfPagesTest, AgreesWithPdfinfo) {
  const PdfCase& c = GetParam();
  test::TempDir dir;
  const std::string pdf = test::MakePdf(c.layout);
  test::WriteBytes(dir / "t.pdf", pdf);
  // Asks pdfinfo for pages 1 through the layout's page count.
  const std::string last = std::to_string(c.layout.pages.size());
  test::ProcessResult info =
      test::RunProcess({"pdfinfo", "-box", "-f", "1", "-l", last, (dir / "t.pdf").string()});
  ASSERT_EQ(info.status, 0) << info.err;
  const DocumentPages pages = Read(pdf);
  ASSERT_EQ(pages.status, DocumentStatus::Measured);
  ASSERT_EQ(pages.pages.size(), c.layout.pages.size());
  std::istringstream lines(info.out);
  std::string line;
  // Rotations start at -1, so a page that pdfinfo never reported fails the check below instead of
  // counting as unrotated.
  std::vector<int> rotations(pages.pages.size(), -1);
  std::vector<PageSize> trims(pages.pages.size());
  while (std::getline(lines, line)) {
    int page = 0, rot = 0;
    double x0, y0, x1, y1;
    // A page number outside the layout makes at() throw, which fails the test.
    if (std::sscanf(line.c_str(), "Page %d rot: %d", &page, &rot) == 2) {
      rotations.at(static_cast<std::size_t>(page - 1)) = rot;
    } else if (std::sscanf(line.c_str(), "Page %d TrimBox: %lf %lf %lf %lf", &page, &x0, &y0, &x1, &y1) == 5) {
      trims.at(static_cast<std::size_t>(page - 1)) = {x1 - x0, y1 - y0};
    }
  }
  for (std::size_t i = 0; i < pages.pages.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(rotations[i], -1) << info.out;
    // A missing or non-positive user unit counts as 1, as in BadUserUnitIgnored, where -3 leaves
    // A4 at 595 by 842.
    const double unit = c.layout.pages[i].userUnit.value_or(1) > 0 ? c.layout.pages[i].userUnit.value_or(1) : 1;
    PageSize expected{trims[i].widthPt * unit, trims[i].heightPt * unit};
    // A remainder of 90 means a quarter turn, so width and height swap: 595 by 842 becomes 842 by
    // 595.
    if (rotations[i] % 180 == 90) std::swap(expected.widthPt, expected.heightPt);
    // pdfinfo prints two decimals.
    EXPECT_NEAR(pages.pages[i].widthPt, expected.widthPt, 0.006 * unit);
    EXPECT_NEAR(pages.pages[i].heightPt, expected.heightPt, 0.006 * unit);
  }
}
#endif

// Case names become test names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Layouts, PdfPagesTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<PdfCase>& param) { return std::string(param.param.name); });

// --- Files that cannot be measured --------------------------------------------

struct RefusedCase {
  const char* name;
  std::string bytes;
  DocumentStatus status;
  const char* detail;  // a word the reason holds
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// A one-page PDF with default page attributes, the base for the encrypted and truncated cases.
std::string OnePage() { return test::MakePdf({{PdfPage{}}}); }

// n kids of the same page object under one Pages node, m such nodes under the root.
std::string SharedKids(int nodes, int kidsPerNode) {
  // The strings reference the second object as the root Pages node, the third as the middle node
  // and the fourth as the page. SharedKids(1000, 1000) thus reaches one page a million times,
  // while /Count claims 1000000.
  std::string leafKids;
  for (int i = 0; i < kidsPerNode; ++i) leafKids += "4 0 R ";
  std::string nodeKids;
  for (int i = 0; i < nodes; ++i) nodeKids += "3 0 R ";
  return test::MakePdfFromObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                                   "<< /Type /Pages /Kids [" + nodeKids + "] /Count 1000000 >>",
                                   "<< /Type /Pages /Parent 2 0 R /Kids [" + leafKids + "] >>",
                                   "<< /Type /Page /MediaBox [0 0 100 100] >>"});
}

std::vector<RefusedCase> RefusedCases() {
  const std::string pdf = OnePage();
  std::string badXref = pdf;
  badXref.replace(badXref.find("xref"), 4, "xxxx");
  return {
      {"NotAPdf", "GIF89a and more", DocumentStatus::NotThisKind, ""},
      {"NeedsPassword", test::EncryptPdf(pdf, "secret", "owner"), DocumentStatus::Unreadable, "password"},
      {"HeaderOnly", "%PDF-1.7\n", DocumentStatus::Unreadable, "damaged"},
      {"Truncated", pdf.substr(0, pdf.size() / 2), DocumentStatus::Unreadable, "damaged"},
      {"NoPageTree", test::MakePdfFromObjects({"<< /Type /Catalog >>"}), DocumentStatus::Unreadable, "no pages"},
      {"MillionPagesByOneSharedPage", SharedKids(1000, 1000), DocumentStatus::Unreadable, "too many pages"},
      {"MillionEmptyNodes",
       test::MakePdfFromObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                                 "<< /Type /Pages /Kids [" + [] {
                                   // The root lists the middle node 1000 times, and that node
                                   // lists an empty node 1000 times: a million visits that find no
                                   // page.
                                   std::string kids;
                                   for (int i = 0; i < 1000; ++i) kids += "3 0 R ";
                                   return kids;
                                 }() + "] >>",
                                 "<< /Type /Pages /Kids [" + [] {
                                   std::string kids;
                                   for (int i = 0; i < 1000; ++i) kids += "4 0 R ";
                                   return kids;
                                 }() + "] >>",
                                 "<< /Type /Pages /Kids [] >>"}),
       DocumentStatus::Unreadable, "page tree too large"},
  };
}

class PdfRefusedTest : public testing::TestWithParam<RefusedCase> {};

// A refused file must give no pages at all, not just a status.
TEST_P(PdfRefusedTest, Refused) {
  const RefusedCase& c = GetParam();
  const DocumentPages pages = Read(c.bytes);
  EXPECT_EQ(pages.status, c.status);
  EXPECT_TRUE(pages.pages.empty());
  EXPECT_NE(pages.detail.find(c.detail), std::string::npos) << pages.detail;
}

INSTANTIATE_TEST_SUITE_P(Files, PdfRefusedTest, testing::ValuesIn(RefusedCases()),
                         [](const testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

// --- Files that are measured despite what is wrong with them ------------------

TEST(PdfPagesTest, EncryptedWithoutUserPasswordIsMeasured) {
  // An empty user password opens the file without asking, unlike NeedsPassword, so the size is
  // still read.
  const DocumentPages pages = Read(test::EncryptPdf(test::MakePdf({{Page({0, 0, 300, 200})}}), "", "owner"));
  ASSERT_EQ(pages.status, DocumentStatus::Measured) << pages.detail;
  ASSERT_EQ(pages.pages.size(), 1u);
  EXPECT_EQ(pages.pages[0].widthPt, 300);
  EXPECT_EQ(pages.pages[0].heightPt, 200);
}

TEST(PdfPagesTest, DamagedCrossReferenceIsRepaired) {
  std::string pdf = test::MakePdf({{Page({0, 0, 300, 200}), Page(kA4)}});
  // Breaking the xref keyword damages the cross-reference table; the reader must still find both
  // pages in order, the second at A4 height.
  pdf.replace(pdf.find("xref"), 4, "xxxx");
  const DocumentPages pages = Read(pdf);
  ASSERT_EQ(pages.status, DocumentStatus::Measured) << pages.detail;
  ASSERT_EQ(pages.pages.size(), 2u);
  EXPECT_EQ(pages.pages[1].heightPt, 842);
}

TEST(PdfPagesTest, PageTreeLoopIsSkipped) {
  // The second kid of the root is the root itself.
  const DocumentPages pages = Read(test::MakePdfFromObjects(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 2 0 R 3 0 R] /Count 3 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] >>"}));
  ASSERT_EQ(pages.status, DocumentStatus::Measured) << pages.detail;
  // Kids [3, 2, 3]: the self reference is skipped, but the page listed twice counts twice, giving
  // 2 pages.
  EXPECT_EQ(pages.pages.size(), 2u);
}

TEST(PdfPagesTest, MostPagesAreStillMeasured) {
  // Ten nodes of kMaxDocumentPages / 10 kids reach the page exactly up to the cap; unlike a
  // million visits, this is measured, not refused.
  const DocumentPages pages = Read(SharedKids(10, static_cast<int>(kMaxDocumentPages / 10)));
  ASSERT_EQ(pages.status, DocumentStatus::Measured) << pages.detail;
  EXPECT_EQ(pages.pages.size(), kMaxDocumentPages);
}

TEST(PdfPagesTest, DamagedFileIsReadWithinTheBudget) {
  // No cross-reference table and no objects: qpdf searches the whole file.
  std::string pdf = "%PDF-1.7\n";
  // The file is 1 MiB longer than the budget and holds only spaces; the reader must report
  // Unreadable while fetching no more than kPdfReadBudget bytes.
  pdf.append(kPdfReadBudget + (1u << 20), ' ');
  FileSource source(pdf);
  const DocumentPages pages = ReadPdfPages(source);
  EXPECT_EQ(pages.status, DocumentStatus::Unreadable);
  EXPECT_LE(source.bytes_fetched(), kPdfReadBudget);
}

}  // namespace
}  // namespace tabulon
