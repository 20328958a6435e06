/*
 * Tests the customer list file: GBK or GB18030 text whose lines alternate a name and a price.
 * ParseCustomerList and FormatCustomerList convert between bytes and CustomerRecord, keeping the
 * stored bytes of any field left unchanged. Load, Read and WriteCustomerFile go through the disk,
 * and CheckCustomerListBytes decides whether bytes can be a customer list. CopyCustomerFile
 * imports or exports a file and reports an outcome plus a Status. Several tests use Entries to
 * check that a save or a failed save leaves no extra file in the folder.
 */
#include "core/customers/customer_file.h"

#include <gtest/gtest.h>

#include <set>

#include "core/fs/atomic_file.h"
#include "core/fs/path_text.h"
#include "core/text/gb18030.h"
#ifndef _WIN32
#include "support/file_size_limit.h"
#endif
#include "support/temp_dir.h"

namespace tabulon {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// 张三 in GBK (and GB18030).
const std::string kZhangSan = "\xD5\xC5\xC8\xFD";

// Compares only name and price text, so records read from disk can be matched against records
// built from plain text.
void ExpectRecords(const std::vector<CustomerRecord>& got, const std::vector<CustomerRecord>& expected) {
  // ASSERT returns from this helper only, but it stops before indexing past the shorter vector.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, expected[i].name) << "record " << i;
    EXPECT_EQ(got[i].price, expected[i].price) << "record " << i;
  }
}

// Lists the names in a folder; tests compare it with the one expected file to show that no
// temporary file is left behind.
std::set<std::string> Entries(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir))
    names.insert(PathText(e.path().filename()));
  return names;
}

// Rows nobody changed go back byte for byte, even bytes that are not GB18030
// (0x80 alone once came back as A2 E3, FF as 84 31 A4 37); a changed field is
// written from its text.
TEST(CustomerFileTest, UnchangedFieldsKeepTheirBytes) {
  // Three records: a name with 0x80 and a price of a single 0xFF, then kZhangSan with a CR CR LF
  // line end, then "odd" with no price line. Formatting writes CR LF after each line and an empty
  // line for the missing price.
  const std::string stored = std::string("\x80 Studio\r\n\xFF\r\n") + kZhangSan + "\r\r\n12.5\r\nodd";
  std::vector<CustomerRecord> records = ParseCustomerList(stored);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(FormatCustomerList(records), std::string("\x80 Studio\r\n\xFF\r\n") + kZhangSan +
                                             "\r\n12.5\r\nodd\r\n\r\n");
  records[0].price = "9.00";
  // Resetting the kept bytes is what makes the formatter write a field from its text.
  records[0].priceBytes.reset();
  records[1].name = "李四";
  records[1].nameBytes.reset();
  EXPECT_EQ(FormatCustomerList(records),
            std::string("\x80 Studio\r\n9.00\r\n") + Utf8ToGb18030("李四") + "\r\n12.5\r\nodd\r\n\r\n");
}

// Each control byte becomes one space, so "\r\n" becomes two spaces and DEL is treated the same
// way.
TEST(CustomerFileTest, TypedNamesKeepNoControlCharacters) {
  const struct {
    std::string typed, stored;
  } cases[] = {
      {"Studio\x1B[31m", "Studio [31m"}, {"A\aB", "A B"},  {"tab\there", "tab here"},
      {"line\r\nbreak", "line  break"}, {"del\x7F", "del "}, {"张三 Foto", "张三 Foto"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(CustomerNameText(c.typed), c.stored);
    const std::string file = FormatCustomerList({{CustomerNameText(c.typed), "1.00"}});
    EXPECT_TRUE(CheckCustomerListBytes(file)) << "the file passes its own export check";
  }
}

// Lines end at LF, and any CRs right before it are dropped. A CR elsewhere stays in the line. An
// odd last line gets an empty price, and "\r\n\r\n" is two empty lines, that is, one record with
// empty name and price.
TEST(CustomerFileTest, LineRule) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<CustomerRecord> expected;
  } cases[] = {
      {"pairs with CR LF", Utf8ToGb18030("张三\r\n30.00\r\n李四\r\n45\r\n"),
       {{"张三", "30.00"}, {"李四", "45"}}},
      {"GBK with CR CR LF as the Windows version of Tabulon wrote it",
       kZhangSan + "\r\r\n12.50\r\r\n" + Utf8ToGb18030("李四") + "\r\r\r\n8\r\r\n",
       {{"张三", "12.50"}, {"李四", "8"}}},
      {"blanks belong to the name", " A B \r\n1\r\n", {{" A B ", "1"}}},
      {"several CRs before LF dropped", "A\r\r\n2\n", {{"A", "2"}}},
      {"CR inside a line is kept", "A\rB\r\n2\r\n", {{"A\rB", "2"}}},
      {"odd line count ends with empty price", "A\r\n1\r\nB\r\n", {{"A", "1"}, {"B", ""}}},
      {"no final line end", "A\r\n1", {{"A", "1"}}},
      {"empty lines are names and prices", "\r\n\r\n", {{"", ""}}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRecords(ParseCustomerList(c.bytes), c.expected);
  }
}

TEST(CustomerFileTest, MissingFileIsEmptyList) {
  TempDir dir;
  std::vector<CustomerRecord> records{{"stale", "1"}};
  // A missing file is success and clears the stale record.
  EXPECT_TRUE(LoadCustomerFile(dir / "CustomInfo.dat", records));
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(ReadCustomerFile(dir / "CustomInfo.dat").empty());
}

TEST(CustomerFileTest, WritesGb18030WithCrLfAfterEveryLine) {
  TempDir dir;
  auto path = dir / "CustomInfo.dat";
  ASSERT_TRUE(WriteCustomerFile(path, {{"张三", "12.50"}}));
  EXPECT_EQ(ReadBytes(path), kZhangSan + "\r\n12.50\r\n");
  // Every field stays one line, so later customers keep their prices.
  ASSERT_TRUE(WriteCustomerFile(path, {{"A\nB", "1\r"}, {"C\r\n", "2"}, {"D\rE", "3"}}));
  // LF and a CR at the end of a field turn into spaces, while "D\rE" keeps its CR because the
  // reader keeps a lone CR inside a line.
  EXPECT_EQ(ReadBytes(path), "A B\r\n1 \r\nC  \r\n2\r\nD\rE\r\n3\r\n");
  ExpectRecords(ReadCustomerFile(path), {{"A B", "1 "}, {"C  ", "2"}, {"D\rE", "3"}});
  ASSERT_TRUE(WriteCustomerFile(path, {}));
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"CustomInfo.dat"});
}

TEST(CustomerFileTest, CrCrLfFileWrittenBackHasCrLf) {
  TempDir dir;
  auto path = dir / "CustomInfo.dat";
  WriteBytes(path, kZhangSan + "\r\r\n12.50\r\r\nB\r\n");
  ASSERT_TRUE(WriteCustomerFile(path, ReadCustomerFile(path)));
  // The CR CR LF endings are not kept, and B's missing price is written as an empty line.
  EXPECT_EQ(ReadBytes(path), kZhangSan + "\r\n12.50\r\nB\r\n\r\n");
}

TEST(CustomerFileTest, NamesOutsideGbkSurviveSaveAndReload) {
  TempDir dir;
  auto path = dir / "CustomInfo.dat";
  // An extension-B ideograph, an emoji and a euro sign: none of them is in GBK.
  const std::vector<CustomerRecord> records{{"𠀀记冲印", "10.00"}, {"😀 Studio", "7.50"}, {"€", ""}};
  ASSERT_TRUE(WriteCustomerFile(path, records));
  ExpectRecords(ReadCustomerFile(path), records);
}

// The price is read as a number and written with two decimals. Hex such as "0x10" is accepted,
// "inf" and "nan" give 0.00, and 0.125 shows as 0.12.
TEST(CustomerFileTest, PriceTextAsTyped) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"12.5", "12.50"}, {" 7", "7.00"},      {"3元", "3.00"},     {"abc", "0.00"},
      {"", "0.00"},      {"0.125", "0.12"},   {"1e2", "100.00"},  {"-4", "-4.00"},
      {"inf", "0.00"},   {"nan", "0.00"},     {".5x", "0.50"},    {"0x10", "16.00"},
      // Full-width forms, as a Chinese input method types them.
      {"１２.５", "12.50"}, {"１２．５", "12.50"}, {"－４", "-4.00"},   {"＋３元", "3.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(CustomerPriceText(c.typed), c.stored);
  }
}

#ifndef _WIN32
// A file size limit that fails writes exists on POSIX systems only.
TEST(CustomerFileTest, FailedSaveKeepsTheOldFile) {
  TempDir dir;
  auto path = dir / "CustomInfo.dat";
  WriteBytes(path, "old\r\n1\r\n");
  // 2000 such records run far past the 4096-byte limit.
  std::vector<CustomerRecord> many(2000, CustomerRecord{"客户名称很长的一位客户", "12.50"});
  Status s;
  {
    // The limit ends with this scope, so the checks below can read the file.
    test::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    s = WriteCustomerFile(path, many);
  }
  EXPECT_FALSE(s);
  // The message names the file and the error text for EFBIG.
  EXPECT_NE(s.message.find(path.string()), std::string::npos) << s.message;
  EXPECT_NE(s.message.find(ErrnoText(EFBIG)), std::string::npos) << s.message;
  EXPECT_EQ(ReadBytes(path), "old\r\n1\r\n");
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"CustomInfo.dat"});
}
#endif

// Tabs are allowed, but a NUL, an escape byte or a size past kMaxCustomerFileBytes refuses the
// bytes.
TEST(CustomerFileTest, FilesThatAreNoCustomerListAreRefused) {
  TempDir dir;
  const struct {
    const char* name;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"GBK text", kZhangSan + "\r\n12.50\r\n", true},
      {"tabs are text", "A\tB\r\n1\r\n", true},
      {"empty", "", true},
      {"NUL byte", std::string("A\0B\r\n1\r\n", 8), false},
      {"picture header", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", false},
      {"escape byte", "A\x1b[0m\r\n1\r\n", false},
      {"one byte over the limit", std::string(kMaxCustomerFileBytes + 1, 'a'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckCustomerListBytes(c.bytes).ok, c.ok);
    // Through a copy: a refused source leaves the target as it was.
    auto from = dir / "import.bak";
    auto to = dir / "CustomInfo.dat";
    WriteBytes(from, c.bytes);
    WriteBytes(to, "kept\r\n1\r\n");
    CustomerCopyResult copy = CopyCustomerFile(from, to);
    EXPECT_EQ(copy.outcome, c.ok ? CustomerCopyResult::Copied : CustomerCopyResult::NotCustomerList)
        << copy.status.message;
    EXPECT_EQ(ReadBytes(to), c.ok ? c.bytes : "kept\r\n1\r\n");
    if (!c.ok) {
      // A refusal names the source file.
      EXPECT_NE(copy.status.message.find("import.bak"), std::string::npos) << copy.status.message;
    }
  }
}

TEST(CustomerFileTest, OversizedOrSpecialStoredFileReadsAsError) {
  TempDir dir;
  auto big = dir / "big.dat";
  // Seven bytes past the limit, so reading it is an error even though its lines would parse.
  WriteBytes(big, std::string(kMaxCustomerFileBytes, 'a') + "\r\n1\r\n");
  std::vector<CustomerRecord> records;
  Status s = LoadCustomerFile(big, records);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message.find("big.dat"), std::string::npos) << s.message;
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(ReadCustomerFile(big).empty());

  std::filesystem::create_directory(dir / "folder.dat");
  EXPECT_FALSE(LoadCustomerFile(dir / "folder.dat", records));
  // A device reports size 0 and never ends: the limit stops the read.
  EXPECT_FALSE(LoadCustomerFile("/dev/zero", records));
}

TEST(CustomerFileTest, CopyIsByteForByteAndRefusesTheFileItself) {
  TempDir dir;
  auto stored = dir / "CustomInfo.dat";
  const std::string bytes = kZhangSan + "\r\r\n12.50\r\nB\r\n";
  WriteBytes(stored, bytes);
  // A copy does not rewrite line ends, unlike a save: the CR CR LF stays.
  ASSERT_TRUE(CopyCustomerFile(stored, dir / "客户信息导出.bak"));
  EXPECT_EQ(ReadBytes(dir / "客户信息导出.bak"), bytes);

  // The same file reached through "." is still recognised, so the check does not rely on comparing
  // path text.
  for (const auto& self : {stored, dir.path() / "." / "CustomInfo.dat"}) {
    SCOPED_TRACE(self.string());
    EXPECT_EQ(CopyCustomerFile(self, stored).outcome, CustomerCopyResult::SameFile);
    EXPECT_EQ(ReadBytes(stored), bytes);
  }
  CustomerCopyResult missing = CopyCustomerFile(dir / "none.bak", dir / "out.bak");
  EXPECT_EQ(missing.outcome, CustomerCopyResult::ReadFailed);
  EXPECT_NE(missing.status.message.find("none.bak"), std::string::npos) << missing.status.message;
  // A target that cannot be written: the source is fine, the write failed.
  EXPECT_EQ(CopyCustomerFile(stored, dir / "no-folder" / "out.bak").outcome, CustomerCopyResult::WriteFailed);
  // A failed write to a missing folder leaves nothing elsewhere in the directory.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.bak"));
}

}  // namespace
}  // namespace tabulon
