#include "core/export/excel_export.h"

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "support/locale_guard.h"
#include "support/temp_dir.h"

extern char** environ;

namespace tabulon {
namespace {

using test::LocaleGuard;
using test::ReadBytes;
using test::TempDir;

struct Cell {
  std::string type;  // "n" number, "s" text, "f" formula
  bool bold = false;
  std::string format;
  std::string value;
};

struct Sheet {
  std::map<std::string, Cell> cells;
  std::map<std::string, double> widths;
  bool Has(const std::string& ref) const { return cells.count(ref) != 0; }
  const Cell& at(const std::string& ref) const { return cells.at(ref); }
};

#ifndef _WIN32
// Reads the workbook back with openpyxl, the way another program would.
Sheet ReadBack(const TempDir& dir, const std::filesystem::path& book) {
  const char* source = std::getenv("TABULON_SOURCE_DIR");
  EXPECT_NE(source, nullptr);
  std::string script = std::string(source ? source : ".") + "/tests/core/export/read_xlsx.py";
  std::string dump = (dir / "dump.txt").string();
  std::string bookPath = book.string();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, dump.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const char* argv[] = {"/usr/bin/python3", script.c_str(), bookPath.c_str(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(rc, 0);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "openpyxl could not read " << bookPath;

  Sheet sheet;
  std::istringstream lines(ReadBytes(dump));
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> f;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      f.push_back(line.substr(start, tab - start));
    f.push_back(line.substr(start));
    if (f[0] == "CELL" && f.size() == 6) sheet.cells[f[1]] = {f[2], f[3] == "1", f[4], f[5]};
    if (f[0] == "COL" && f.size() == 3) sheet.widths[f[1]] = std::stod(f[2]);
  }
  return sheet;
}

void ExpectText(const Sheet& s, const std::string& ref, const std::string& text) {
  SCOPED_TRACE(ref);
  ASSERT_TRUE(s.Has(ref));
  EXPECT_EQ(s.at(ref).type, "s");
  EXPECT_EQ(s.at(ref).value, text);
}

void ExpectNumber(const Sheet& s, const std::string& ref, const std::string& value,
                  const std::string& format) {
  SCOPED_TRACE(ref);
  ASSERT_TRUE(s.Has(ref));
  EXPECT_EQ(s.at(ref).type, "n");
  EXPECT_EQ(s.at(ref).value, value);
  EXPECT_EQ(s.at(ref).format, format);
}

#endif

ExportTable FullTable() {
  ExportTable t;
  for (int c = 0; c <= 12; ++c) t.columns.push_back(c);
  t.titles = {"序号", "文件夹名", "文件名", "金额", "宽(cm)", "高(cm)", "数量",
              "像素尺寸", "分辨率", "色深", "面积(㎡)", "单价(元/㎡)", "文件路径"};
  t.rows = {
      {"1", "0012", "2024-05", "4.84", "25.40", "38.10", "1", "3000×4500", "300", "24位",
       "0.0968", "50.00", "/照片/0012"},
      {"2", "测试文件夹名称", "=1+1", "0.00", "10", "1e3", "007", "1×1", "72", "24位",
       "0.0010", "abc", "/x"},
      {"3", "", "", "", "", "", "1", "", "", "", "", "-12.5", ""},  // a typed row
  };
  t.totalQuantity = "9";
  t.totalArea = "0.0978";
  t.totalAmount = "4.84";
  return t;
}

// The whole table under a locale with a decimal comma: titles, bold header,
// numbers with their formats, texts that must stay texts, the totals row.
#ifndef _WIN32
// Read back with openpyxl on the host: POSIX builds only (numeric_c_locale_test covers the Windows locale).
TEST(ExcelExportTest, WritesCellsAsTheTableShowsThem) {
  TempDir dir;
  auto book = dir / "导出内容.xlsx";
  {
    LocaleGuard comma(test::kCommaLocale);
    ASSERT_TRUE(comma.ok());
    Status s = ExportExcel(FullTable(), book);
    ASSERT_TRUE(s) << s.message;
  }
  Sheet s = ReadBack(dir, book);

  const char* letters = "ABCDEFGHIJKLMN";
  for (int k = 0; k < 14; ++k) {
    std::string ref = std::string(1, letters[k]) + "1";
    SCOPED_TRACE(ref);
    ASSERT_TRUE(s.Has(ref));
    EXPECT_TRUE(s.at(ref).bold);
    EXPECT_EQ(s.at(ref).value, k < 13 ? FullTable().titles[k] : "");
  }
  EXPECT_FALSE(s.Has("O1"));
  EXPECT_FALSE(s.at("A2").bold);

  ExpectNumber(s, "A2", "1", "0");
  ExpectText(s, "B2", "0012");
  ExpectText(s, "C2", "2024-05");
  ExpectNumber(s, "D2", "4.84", "0.00");
  ExpectNumber(s, "E2", "25.4", "0.00");
  ExpectNumber(s, "F2", "38.1", "0.00");
  ExpectNumber(s, "G2", "1", "0");
  ExpectText(s, "H2", "3000×4500");
  ExpectNumber(s, "I2", "300", "0");
  ExpectText(s, "J2", "24位");
  ExpectNumber(s, "K2", "0.0968", "0.0000");
  ExpectNumber(s, "L2", "50", "0.00");
  ExpectText(s, "M2", "/照片/0012");

  ExpectText(s, "C3", "=1+1");  // never a formula
  ExpectNumber(s, "E3", "10", "0");
  ExpectText(s, "F3", "1e3");
  ExpectText(s, "G3", "007");
  ExpectText(s, "L3", "abc");

  ExpectNumber(s, "A4", "3", "0");
  ExpectNumber(s, "L4", "-12.5", "0.0");
  for (const char* empty : {"B4", "C4", "D4", "E4", "M4"}) EXPECT_FALSE(s.Has(empty)) << empty;

  ExpectText(s, "A5", "合计");
  ExpectNumber(s, "D5", "4.84", "0.00");
  ExpectNumber(s, "G5", "9", "0");
  ExpectNumber(s, "K5", "0.0978", "0.0000");
  for (const char* empty : {"B5", "C5", "E5", "L5", "M5"}) EXPECT_FALSE(s.Has(empty)) << empty;
  EXPECT_FALSE(s.Has("A6"));

  // Widths follow the content; a Chinese character counts twice.
  ASSERT_TRUE(s.widths.count("A") && s.widths.count("B") && s.widths.count("H"));
  EXPECT_GE(s.widths["B"], 14.0);  // 测试文件夹名称: seven wide characters
  EXPECT_LT(s.widths["B"], 20.0);
  EXPECT_GE(s.widths["H"], 9.0);   // 3000×4500
  EXPECT_LT(s.widths["A"], s.widths["H"]);
}
#endif

// Hidden columns leave no gap, and a total in the first column takes the place
// of "合计".
#ifndef _WIN32
// Read back with openpyxl on the host: POSIX builds only (numeric_c_locale_test covers the Windows locale).
TEST(ExcelExportTest, HiddenColumnsAndTotalsInTheFirstColumn) {
  struct Case {
    const char* name;
    std::vector<int> columns;
    std::map<std::string, std::string> totalsRow;  // expected values in row 4
  };
  const Case cases[] = {
      {"金额 first", {3, 6, 10, 12}, {{"A4", "14.52"}, {"B4", "3"}, {"C4", "0.2903"}}},
      {"数量 first", {6, 2}, {{"A4", "3"}}},
      {"only 序号", {0}, {{"A4", "合计"}}},
  };
  const std::map<int, std::string> titleOf = {{0, "序号"}, {2, "文件名"}, {3, "金额"}, {6, "数量"},
                                              {10, "面积(㎡)"}, {12, "文件路径"}};
  const std::map<int, std::string> cellOf = {{0, "1"}, {2, "a.jpg"}, {3, "14.52"}, {6, "3"},
                                             {10, "0.2903"}, {12, "/p"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExportTable t;
    t.columns = c.columns;
    std::vector<std::string> row;
    for (int col : c.columns) {
      t.titles.push_back(titleOf.at(col));
      row.push_back(cellOf.at(col));
    }
    t.rows = {row, row};
    t.totalQuantity = "3";
    t.totalArea = "0.2903";
    t.totalAmount = "14.52";

    TempDir dir;
    auto book = dir / "out.xlsx";
    Status st = ExportExcel(t, book);
    ASSERT_TRUE(st) << st.message;
    Sheet s = ReadBack(dir, book);

    const char* letters = "ABCDEFGHIJKLMN";
    for (std::size_t k = 0; k < 14; ++k) {
      std::string ref = std::string(1, letters[k]) + "1";
      ASSERT_TRUE(s.Has(ref)) << ref;
      EXPECT_TRUE(s.at(ref).bold) << ref;
      EXPECT_EQ(s.at(ref).value, k < c.columns.size() ? titleOf.at(c.columns[k]) : "") << ref;
      for (int r : {2, 3}) {
        std::string data = std::string(1, letters[k]) + std::to_string(r);
        if (k < c.columns.size()) {
          ASSERT_TRUE(s.Has(data)) << data;
          EXPECT_EQ(s.at(data).value, cellOf.at(c.columns[k])) << data;
        } else {
          EXPECT_FALSE(s.Has(data)) << data;
        }
      }
      std::string total = std::string(1, letters[k]) + "4";
      auto expected = c.totalsRow.find(total);
      if (expected == c.totalsRow.end()) {
        EXPECT_FALSE(s.Has(total)) << total;
      } else {
        ASSERT_TRUE(s.Has(total)) << total;
        EXPECT_EQ(s.at(total).value, expected->second) << total;
      }
    }
  }
}
#endif

// Texts a sheet cannot hold as they are (bytes that are not UTF-8, control
// characters) still give a workbook that opens.
#ifndef _WIN32
// Read back with openpyxl on the host: POSIX builds only (numeric_c_locale_test covers the Windows locale).
TEST(ExcelExportTest, UnusualTextsStillGiveAReadableWorkbook) {
  ExportTable t;
  t.columns = {0, 2};
  t.titles = {"序号", "文件名"};
  t.rows = {{"1", "\xD5\xD5.jpg"}, {"2", std::string("a\x01" "b\tc", 5)},
            {"3", std::string(40000, 'x')}};
  TempDir dir;
  auto book = dir / "out.xlsx";
  Status st = ExportExcel(t, book);
  ASSERT_TRUE(st) << st.message;
  Sheet s = ReadBack(dir, book);
  ExpectText(s, "B2", "\xEF\xBF\xBD\xEF\xBF\xBD.jpg");  // GBK bytes of 照
  ExpectText(s, "B3", "a\xEF\xBF\xBD" "b\\tc");
  ASSERT_TRUE(s.Has("B4"));
  EXPECT_EQ(s.at("B4").value.size(), 32767u);
}
#endif

// A cell cut to what a workbook cell holds is counted, so that success does not
// pretend the whole text arrived.
#ifndef _WIN32
// Read back with openpyxl on the host: POSIX builds only (numeric_c_locale_test covers the Windows locale).
TEST(ExcelExportTest, CutCellsAreCounted) {
  ExportTable t;
  t.columns = {0, 2};
  t.titles = {"序号", std::string(32768, 't')};
  t.rows = {{"1", std::string(32767, 'x')},  // fits exactly
            {"2", std::string(40000, 'y')},
            {"3", std::string(32768, 'z')}};
  TempDir dir;
  ExcelExportReport report;
  Status st = ExportExcel(t, dir / "out.xlsx", report);
  ASSERT_TRUE(st) << st.message;
  EXPECT_EQ(report.cutCells, 3u);  // the title and two cells
}
#endif

#ifdef _WIN32
// The workbook comes out whole under a decimal-comma locale and a name outside
// the ANSI code page; the numbers themselves are checked by numeric_c_locale_test.
TEST(ExcelExportTest, WorkbookIsWrittenUnderACommaLocale) {
  TempDir dir;
  const auto book = dir / "\xE5\xAF\xBC\xE5\x87\xBA.xlsx";
  LocaleGuard comma(test::kCommaLocale);
  ASSERT_TRUE(comma.ok());
  Status s = ExportExcel(FullTable(), book);
  ASSERT_TRUE(s) << s.message;
  EXPECT_EQ(ReadBytes(book).substr(0, 4), std::string("PK\x03\x04", 4));
}
#endif

}  // namespace
}  // namespace tabulon
