/*
 * Runs ReadEpsPage over EPS files built in memory: plain text, the DOS EPS binary header with a
 * preview ahead of the PostScript, and files it must refuse. Each case gives the expected status
 * and, when measured, the one page's size in points. A %%HiResBoundingBox is preferred over
 * %%BoundingBox, a box marked (atend) is looked for in the trailer, and a box found only after
 * %%EndComments is not used.
 */
#include "core/measure/eps_header_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace tabulon {
namespace {

// Little-endian bytes, lowest first: 130 becomes 0x82, 0, 0, 0.
std::string Le32(std::uint32_t v) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// The PostScript part behind a DOS EPS binary header, after a fake preview.
std::string DosEps(const std::string& postScript, std::uint32_t claimedLength = 0) {
  const std::string preview(100, 'P');
  std::string out = "\xC5\xD0\xD3\xC6";
  out += Le32(30 + preview.size());
  out += Le32(claimedLength ? claimedLength : static_cast<std::uint32_t>(postScript.size()));
  out += Le32(0) + Le32(0) + Le32(30) + Le32(static_cast<std::uint32_t>(preview.size()));
  out += "\xFF\xFF";
  return out + preview + postScript;
}

// Its EPSF part is what makes a file EPS. PlainPostScript lacks it and is NotThisKind.
const std::string kHeader = "%!PS-Adobe-3.0 EPSF-3.0\n";

struct EpsCase {
  const char* name;
  std::string bytes;
  DocumentStatus status;
  double widthPt, heightPt;
};

void PrintTo(const EpsCase& c, std::ostream* os) { *os << c.name; }

class EpsTest : public testing::TestWithParam<EpsCase> {};

TEST_P(EpsTest, Page) {
  const EpsCase& c = GetParam();
  FileSource source(c.bytes);
  const DocumentPages pages = ReadEpsPage(source);
  ASSERT_EQ(pages.status, c.status) << pages.detail;
  // A refused file must leave no pages, and it has no size to compare.
  if (c.status != DocumentStatus::Measured) {
    EXPECT_TRUE(pages.pages.empty());
    return;
  }
  ASSERT_EQ(pages.pages.size(), 1u);
  // The sizes are the box's own point values, e.g. 10 20 110 70 gives 100 by 50, so they are
  // compared as doubles with no tolerance.
  EXPECT_DOUBLE_EQ(pages.pages[0].widthPt, c.widthPt);
  EXPECT_DOUBLE_EQ(pages.pages[0].heightPt, c.heightPt);
}

// Both boxes are present; HiResWins expects the fractional HiRes values and not the rounded 596 by
// 842.
const std::string kBoxes = kHeader +
                           "%%Creator: test\n%%BoundingBox: 0 0 596 842\n"
                           "%%HiResBoundingBox: 0 0 595.28 841.89\n%%EndComments\nshowpage\n";

// BoxAtEnd puts 100000 spaces before the trailer, so the box lies far from the header. The refused
// cases cover a DOS header that is cut or points past the file, a box that is empty, not numeric
// or only after %%EndComments, and (atend) with no trailer.
INSTANTIATE_TEST_SUITE_P(
    Files, EpsTest,
    testing::Values(
        EpsCase{"HiResWins", kBoxes, DocumentStatus::Measured, 595.28, 841.89},
        EpsCase{"BoundingBoxOnly", kHeader + "%%BoundingBox: 10 20 110 70\n%%EndComments\n",
                DocumentStatus::Measured, 100, 50},
        EpsCase{"CornersInAnyOrder", kHeader + "%%BoundingBox: 110 70 10 20\n", DocumentStatus::Measured, 100, 50},
        EpsCase{"CrLfLines", "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 200 100\r\n%%EndComments\r\n",
                DocumentStatus::Measured, 200, 100},
        EpsCase{"BoxAtEnd",
                kHeader + "%%BoundingBox: (atend)\n%%EndComments\n" + std::string(100000, ' ') +
                    "\n%%Trailer\n%%BoundingBox: 0 0 300 400\n%%EOF\n",
                DocumentStatus::Measured, 300, 400},
        EpsCase{"InsideDosHeader", DosEps(kBoxes), DocumentStatus::Measured, 595.28, 841.89},
        EpsCase{"DosHeaderPastTheFile", DosEps(kBoxes, 1u << 30), DocumentStatus::Unreadable, 0, 0},
        EpsCase{"DosHeaderCut", std::string("\xC5\xD0\xD3\xC6", 4) + std::string(26, '\0'),
                DocumentStatus::Unreadable, 0, 0},
        EpsCase{"DosHeaderWithoutPostScript", DosEps("not postscript"), DocumentStatus::Unreadable, 0, 0},
        EpsCase{"BoxAfterTheComments", kHeader + "%%EndComments\n%%BoundingBox: 0 0 10 10\n",
                DocumentStatus::Unreadable, 0, 0},
        EpsCase{"EmptyBox", kHeader + "%%BoundingBox: 0 0 0 0\n", DocumentStatus::Unreadable, 0, 0},
        EpsCase{"BoxNotNumbers", kHeader + "%%BoundingBox: a b c d\n", DocumentStatus::Unreadable, 0, 0},
        EpsCase{"AtEndWithoutTrailer", kHeader + "%%BoundingBox: (atend)\n", DocumentStatus::Unreadable, 0, 0},
        EpsCase{"PlainPostScript", "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 10 10\n", DocumentStatus::NotThisKind, 0, 0},
        EpsCase{"NotPostScript", "GIF89a", DocumentStatus::NotThisKind, 0, 0}),
    [](const testing::TestParamInfo<EpsCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tabulon
