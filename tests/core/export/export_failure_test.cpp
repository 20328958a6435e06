// Both exporters on targets that cannot be written: the failure is reported with
// the file's name, an existing file keeps its content and nothing is left behind.
#include <gtest/gtest.h>

#include <set>

#include "core/export/excel_export.h"
#include "core/export/text_export.h"
#include "core/fs/atomic_file.h"
#include "core/fs/path_text.h"
#ifndef _WIN32
#include "support/file_size_limit.h"
#endif
#include "support/temp_dir.h"

namespace tabulon {
namespace {

#ifndef _WIN32
using test::FileSizeLimit;
#endif
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Three thousand rows make the export larger than the 4096-byte file size limit below, so a write
// under that limit fails part-way rather than at once.
ExportTable LargeTable() {
  ExportTable t;
  t.columns = {0, 2, 3};
  t.titles = {"序号", "文件名", "金额"};
  for (int i = 0; i < 3000; ++i)
    t.rows.push_back({std::to_string(i + 1), "照片" + std::to_string(i) + ".jpg", "4.84"});
  t.totalQuantity = "3000";
  t.totalArea = "0";
  t.totalAmount = "14520.00";
  return t;
}

// Names go through PathText so non-ASCII names compare as the same text the tests write; the set
// proves that no staging file is left beside the target.
std::set<std::string> Entries(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir))
    names.insert(PathText(e.path().filename()));
  return names;
}

using Exporter = Status (*)(const ExportTable&, const std::filesystem::path&);

struct ExporterCase {
  const char* name;
  Exporter exporter;
};

// Lets the test framework print a case by its name instead of its bytes.
void PrintTo(const ExporterCase& c, std::ostream* os) { *os << c.name; }

class ExportFailureTest : public ::testing::TestWithParam<ExporterCase> {};

TEST_P(ExportFailureTest, ParentIsAFile) {
  TempDir dir;
  WriteBytes(dir / "notafolder", "x");
  // The parent path is a regular file, so no file can be created below it.
  Status s = GetParam().exporter(LargeTable(), dir / "notafolder" / "out");
  EXPECT_FALSE(s);
  // The message must name the target's last two parts joined by this platform's separator, not
  // only its file name.
  const std::string name = std::string("notafolder") + PathSeparator() + "out";
  EXPECT_NE(s.message.find(name), std::string::npos) << s.message;
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"notafolder"});
}

TEST_P(ExportFailureTest, TargetIsAFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir / "target");
  WriteBytes(dir / "target" / "inside", "old");
  // A folder as target is refused and keeps what it holds.
  Status s = GetParam().exporter(LargeTable(), dir / "target");
  EXPECT_FALSE(s);
  EXPECT_NE(s.message.find("target"), std::string::npos) << s.message;
  EXPECT_EQ(ReadBytes(dir / "target" / "inside"), "old");
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"target"});
}

#ifndef _WIN32
// A file size limit that fails writes exists on POSIX systems only.
TEST_P(ExportFailureTest, DiskFullKeepsTheOldFile) {
  TempDir dir;
  auto target = dir / "导出内容";
  WriteBytes(target, "old");
  Status s;
  {
    // The limit lasts only for this block, so the retry below runs without it.
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    s = GetParam().exporter(LargeTable(), target);
  }
  EXPECT_FALSE(s);
  EXPECT_NE(s.message.find("导出内容"), std::string::npos) << s.message;
  // The system's text for EFBIG must appear, so the message gives the reason and not only the
  // name.
  EXPECT_NE(s.message.find(ErrnoText(EFBIG)), std::string::npos) << s.message;  // the reason
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"导出内容"});
  // And the same export succeeds once there is room.
  EXPECT_TRUE(GetParam().exporter(LargeTable(), target));
  EXPECT_GT(ReadBytes(target).size(), 4096u);
}
#endif

// Every parameterised test runs once for the text exporter and once for the workbook exporter,
// named by the case.
INSTANTIATE_TEST_SUITE_P(Exporters, ExportFailureTest,
                         ::testing::Values(ExporterCase{"text", &ExportText},
                                           ExporterCase{"workbook", &ExportExcel}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tabulon
