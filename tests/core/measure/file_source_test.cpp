#include "core/measure/file_source.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/measure/general_picture_reader.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(FileSourceTest, ReadsRangesAndRefusesWhatLiesOutside) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 31 >> 3);
  test::WriteBytes(dir / "f.bin", bytes);
  FileSource file;
  ASSERT_TRUE(file.Open(dir / "f.bin"));
  EXPECT_EQ(file.size(), bytes.size());
  EXPECT_EQ(file.head(), std::string_view(bytes).substr(0, FileSource::kFirstBlock));
  EXPECT_EQ(file.bytes_fetched(), FileSource::kFirstBlock);

  struct Case {
    std::uint64_t offset;
    std::size_t length;
    bool ok;
  } cases[] = {
      {0, 10, true},          {4090, 20, true},   {50000, 3, true},   {16380, 10, true},
      {99990, 10, true},      {99990, 11, false}, {100000, 0, true},  {100001, 0, false},
      {std::numeric_limits<std::uint64_t>::max() - 2, 5, false},
      {5, std::numeric_limits<std::size_t>::max() - 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << "+" << c.length);
    std::string out(c.ok ? c.length : 0, '\0');
    std::string_view view;
    ASSERT_EQ(file.View(c.offset, c.length, view), c.ok);
    if (c.ok) {
      EXPECT_EQ(view, std::string_view(bytes).substr(c.offset, c.length));
      ASSERT_TRUE(file.ReadAt(c.offset, c.length, out.data()));
      EXPECT_EQ(out, bytes.substr(c.offset, c.length));
    }
  }
  // Never more than the blocks around the ranges asked for.
  EXPECT_LT(file.bytes_fetched(), FileSource::kFirstBlock + 5 * 16384u);

  FileSource memory(bytes);
  std::string_view view;
  ASSERT_TRUE(memory.View(99000, 1000, view));
  EXPECT_EQ(view, std::string_view(bytes).substr(99000));
  EXPECT_FALSE(memory.View(99000, 1001, view));
}

// Sources opened one after another on a thread reuse the storage of the ones
// before: each sees its own bytes only, never what an earlier, longer file left
// behind, and the ranges it reads come from its own file.
TEST(FileSourceTest, SourcesOneAfterAnotherSeeOnlyTheirOwnBytes) {
  TempDir dir;
  struct Case {
    const char* name;
    std::size_t size;
    std::size_t firstBlock;
    char seed;
  } cases[] = {
      {"long.bin", 200000, FileSource::kFirstBlock, 'a'},
      {"short.bin", 300, FileSource::kFirstBlock, 'b'},
      {"middle.bin", 40000, 8192, 'c'},
      {"empty.bin", 0, 8192, 'd'},
      {"again-long.bin", 150000, 8192, 'e'},
      {"tiny.bin", 5, FileSource::kFirstBlock, 'f'},
  };
  auto bytesOf = [](const Case& c) {
    std::string bytes(c.size, '\0');
    for (std::size_t i = 0; i < c.size; ++i) bytes[i] = static_cast<char>(c.seed + i * 7 % 13);
    return bytes;
  };
  for (const Case& c : cases) test::WriteBytes(dir / c.name, bytesOf(c));
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " round " << round);
      const std::string bytes = bytesOf(c);
      FileSource file;
      ASSERT_TRUE(file.Open(dir / c.name, c.firstBlock));
      ASSERT_EQ(file.size(), c.size);
      EXPECT_EQ(file.head(), std::string_view(bytes).substr(0, c.firstBlock));
      // Ranges the earlier, longer files read into their windows.
      for (std::uint64_t offset : {std::uint64_t{0}, std::uint64_t{4000}, std::uint64_t{9000},
                                   std::uint64_t{70000}, std::uint64_t{140000}}) {
        std::string_view view;
        const bool inside = offset + 100 <= c.size;
        ASSERT_EQ(file.View(offset, 100, view), inside) << offset;
        if (inside) {
          EXPECT_EQ(view, std::string_view(bytes).substr(offset, 100)) << offset;
        }
      }
      // An in-memory source in between takes the same storage.
      FileSource memory(std::string_view(bytes).substr(0, c.size / 2));
      EXPECT_EQ(memory.head(), std::string_view(bytes).substr(0, std::min<std::size_t>(
                                                                c.size / 2, FileSource::kFirstBlock)));
    }
  }
  FileSource folder;
  EXPECT_FALSE(folder.Open(dir.path()));
  EXPECT_TRUE(folder.head().empty());
}

// The header readers read only where the header is, never the whole file.
TEST(FileSourceTest, HeadersAreReadWithoutTheFile) {
  using namespace test;
  TempDir dir;
  JpegLayout icc;
  icc.iccBytes = 400000;
  icc.app13Bytes = 300000;
  icc.jfif = false;
  icc.exif = MakeExif({.xRes = 300, .yRes = 300, .unit = 2, .thumbnailBytes = 20000});
  icc.padScanTo = 3000000;
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t limit;
  } cases[] = {
      // EXIF must be read; the colour profile and the metadata behind it are skipped.
      {"icc.jpg", MakeJpeg(icc), FileSource::kFirstBlock + 128 * 1024},
      {"end.tif",
       MakeTiff({.width = 2000, .height = 1000, .xRes = 300, .yRes = 300, .unit = 2,
                 .directoryAfterPixels = true}),
       FileSource::kFirstBlock + 3 * 16384},
      {"big.png",
       MakePng({.width = 4000, .height = 3000, .phys = true, .xPpm = 11811, .yPpm = 11811,
                .idatBytes = 2000000}),
       FileSource::kFirstBlock},
      {"big.psd", MakePsd({.width = 1500, .height = 1000, .xRes = 300, .yRes = 300}),
       FileSource::kFirstBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteBytes(dir / c.name, c.bytes);
    FileSource file;
    ASSERT_TRUE(file.Open(dir / c.name));
    PictureHeader header;
    ASSERT_TRUE(ReadGeneralPicture(file, header));
    EXPECT_GT(header.pixelWidth, 0);
    EXPECT_NE(header.xDpi, kDefaultDpi);
    EXPECT_LE(file.bytes_fetched(), c.limit);
    EXPECT_GT(c.bytes.size(), 4 * c.limit);
  }
}

// Damaged giant files: no header where one should be, and nothing but zeros
// (sparse) up to gigabytes. The search for a header ends after the read budget.
TEST(FileSourceTest, DamagedGiantFilesAreReadOnlyUpToTheBudget) {
  using namespace test;
  TempDir dir;
  JpegLayout jpeg;
  jpeg.width = 20;
  jpeg.height = 20;
  const std::string jpegStart = MakeJpeg(jpeg).substr(0, 20);
  // A PNG whose first chunk after IHDR claims nearly 2 GB.
  std::string png = MakePng({.width = 10, .height = 10});
  std::string huge = png.substr(0, 33);
  huge += std::string("\x7f\xff\xff\x00vpAg", 8);
  struct Case {
    const char* name;
    std::string start;
    std::uint64_t size;
  } cases[] = {
      {"giant.jpg", jpegStart, 4ull << 30},
      {"giant.png", huge, 2ull << 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / c.name;
    WriteBytes(path, c.start);
    fs::resize_file(path, c.size);  // sparse on every usual file system
    FileSource file;
    ASSERT_TRUE(file.Open(path));
    PictureHeader header;
    EXPECT_FALSE(ReadGeneralPicture(file, header));
    EXPECT_LE(file.bytes_fetched(), FileSource::kReadBudget);
    EXPECT_GT(file.bytes_fetched(), 0u);
  }
}

}  // namespace
}  // namespace tabulon
