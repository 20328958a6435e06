// The text and workbook exports into folders named outside the ANSI code pages of
// Windows and deeper than its path limit.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/export/excel_export.h"
#include "core/export/text_export.h"
#include "core/fs/folder_entry_reader.h"
#include "core/fs/path_text.h"
#include "support/long_path.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::Reachable;
using test::TempDir;

ExportTable Table() {
  return ExportTable{
      .columns = {0, 1, 2, 6, 10, 12},
      .titles = {"序号", "文件夹名", "文件名", "数量", "面积(㎡)", "文件路径"},
      .rows = {{"1", "订单", "照片.jpg", "2", "0.1936", "D:\\订单"},
               {"2", "カナ", "写真😀.png", "1", "0.0968", "D:\\カナ"}},
      .totalQuantity = "3",
      .totalArea = "0.2904",
      .totalAmount = "14.52",
      .customerName = "王先生",
  };
}

// The number of parts in a whole zip file's end record (it has no comment).
int ZipParts(const std::string& bytes) {
  if (bytes.size() < 22 || bytes.substr(0, 4) != std::string("PK\x03\x04", 4)) return -1;
  const std::string end = bytes.substr(bytes.size() - 22);
  if (end.substr(0, 4) != std::string("PK\x05\x06", 4)) return -1;
  return static_cast<unsigned char>(end[10]) | static_cast<unsigned char>(end[11]) << 8;
}

// The files in a folder, listed by the core's own reader (any length of path).
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  FolderEntryReader reader;
  EXPECT_TRUE(reader.Open(PathText(folder))) << reader.error();
  std::string name;
  EntryType type = EntryType::kUnknown;
  while (reader.Next(name, type)) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

struct FolderCase {
  const char* what;
  fs::path folder;
};

TEST(ExportPathsTest, ExportsReachFoldersOutsideTheCodePageAndPastThePathLimit) {
  TempDir dir;
  const ExportTable table = Table();
  const fs::path reference = dir / "reference.xlsx";
  ASSERT_TRUE(ExportExcel(table, reference));
  const int workbookParts = ZipParts(ReadBytes(reference));
  ASSERT_GT(workbookParts, 3);

  const fs::path deep = test::MakeDeepFolder(dir / "深层", "客户资料二零二四年十二月照片", 300);
  ASSERT_FALSE(deep.empty());
  // So deep that even its short (8.3) form on Windows is longer than 260
  // characters: the workbook is written elsewhere and copied into place.
  const fs::path deeper = test::MakeDeepFolder(dir / "更深", "客户资料二零二四年十二月照片", 700);
  ASSERT_FALSE(deeper.empty());
  const std::vector<FolderCase> cases = {
      {"Chinese with a blank", dir / "导出 文件夹"},
      {"kana and an emoji", dir / "カナ😀"},
      {"deeper than 260 characters", deep},
      {"deeper than 260 characters in short names", deeper},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(Reachable(c.folder));
    const fs::path text = c.folder / PathFromText("清单 😀.txt");
    Status written = ExportText(table, text);
    ASSERT_TRUE(written) << written.message;
    EXPECT_EQ(ReadBytes(Reachable(text)), BuildTextExport(table));

    const fs::path book = c.folder / PathFromText("清单 😀.xlsx");
    written = ExportExcel(table, book);
    ASSERT_TRUE(written) << written.message;
    EXPECT_EQ(ZipParts(ReadBytes(Reachable(book))), workbookParts);
    // Nothing is left beside the exports.
    const std::vector<std::string> expected = {"清单 😀.txt", "清单 😀.xlsx"};
    EXPECT_EQ(FilesIn(c.folder), expected);
  }
  test::RemoveDeepTree(dir / "深层");
  test::RemoveDeepTree(dir / "更深");
}

#ifdef _WIN32
// The workbook library keeps the parts of a workbook in temporary files, which it
// opens through the C run-time's narrow calls: a temporary folder named outside
// the ANSI code page (a Chinese user name on a Western system) still works.
TEST(ExportPathsTest, WorkbookIsWrittenWhenTheTemporaryFolderHasAChineseName) {
  TempDir dir;
  const fs::path temp = dir / "临时 文件夹 王小明";
  fs::create_directory(temp);
  std::wstring saved[2];
  const wchar_t* names[2] = {L"TMP", L"TEMP"};
  for (int i = 0; i < 2; ++i) {
    if (const wchar_t* value = ::_wgetenv(names[i])) saved[i] = value;
    ASSERT_EQ(::_wputenv_s(names[i], temp.c_str()), 0);
  }
  const fs::path book = dir / "清单.xlsx";
  Status written = ExportExcel(Table(), book);
  for (int i = 0; i < 2; ++i) ::_wputenv_s(names[i], saved[i].c_str());
  ASSERT_TRUE(written) << written.message;
  const std::string bytes = ReadBytes(book);
  EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
  // The library's temporary files went away with it.
  EXPECT_TRUE(fs::is_empty(temp));
}
#endif

}  // namespace
}  // namespace tabulon
