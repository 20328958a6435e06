// A measured file becomes its pictures: one for a picture, one per page for a
// vector file, each carrying the file's texts; none for a file not measured.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/scan/scan_job.h"

namespace tabulon {
namespace {

// Only width, kind and page are set, since the checks below compare just page and width.
PictureInfo Page(double widthCm, PictureKind kind, int page) {
  PictureInfo info;
  info.widthCm = widthCm;
  info.kind = kind;
  info.page = page;
  return info;
}

// The first page goes in info and any further pages in laterPages, so three pages give info = page
// 1 and laterPages = pages 2 and 3.
MeasureResult Measured(std::vector<PictureInfo> pages) {
  MeasureResult result;
  // An empty list stands for a file that was not measured.
  result.ok = !pages.empty();
  if (pages.empty()) return result;
  result.info = pages.front();
  result.laterPages.assign(pages.begin() + 1, pages.end());
  return result;
}

TEST(ScannedPicturesTest, OnePerPageWithTheFilesTexts) {
  const struct {
    const char* what;
    std::vector<PictureInfo> pages;  // none: not measured
  } cases[] = {
      {"not measured", {}},
      {"a picture", {Page(25.4, PictureKind::Raster, 0)}},
      {"a vector file of one page", {Page(21.0, PictureKind::Vector, 1)}},
      {"a vector file of three pages",
       {Page(21.0, PictureKind::Vector, 1), Page(29.7, PictureKind::Vector, 2), Page(42.0, PictureKind::Vector, 3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ScannedPicture> pictures;
    // Pictures are collected in the order they arrive, which must follow the pages for the index
    // checks below.
    ForEachScannedPicture("海报", "海报.pdf", "/单/海报", Measured(c.pages),
                          [&](ScannedPicture&& p) { pictures.push_back(std::move(p)); });
    ASSERT_EQ(pictures.size(), c.pages.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(pictures[i].folderLabel, "海报");
      EXPECT_EQ(pictures[i].fileName, "海报.pdf");
      EXPECT_EQ(pictures[i].folderPath, "/单/海报");
      // Each picture carries the file's total page count, e.g. 3 on every page of the three-page
      // file.
      EXPECT_EQ(pictures[i].pageCount, static_cast<int>(c.pages.size()));
      EXPECT_EQ(pictures[i].info.page, c.pages[i].page);
      EXPECT_EQ(pictures[i].info.widthCm, c.pages[i].widthCm);
    }
  }
}

}  // namespace
}  // namespace tabulon
