/*
 * Tests how LoadMainSettings turns a Config.dat profile into MainSettings: its defaults when the
 * file is absent, GB18030 text with CRLF lines under a [Setting] section, numbers that are cut or
 * clamped, and byte-exact unit names. ColumnWidthEntries is tested the other way, as the entries
 * ProfileFile::Write stores. CorrectPrintRowHeight is tested both on its own and through loading.
 * Each test writes its bytes into a fresh TempDir, so no run depends on another.
 */
#include "core/settings/app_settings.h"

#include <climits>

#include <gtest/gtest.h>

#include "core/text/gb18030.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(AppSettingsTest, DefaultsWithoutConfigFile) {
  TempDir dir;
  // A missing file is not an error: every field takes its default.
  MainSettings s = LoadMainSettings(ProfileFile(dir / "Config.dat"));
  EXPECT_FALSE(s.mergeSameSize);
  EXPECT_FALSE(s.mergeSameFolder);
  EXPECT_TRUE(s.listThumbnails);
  EXPECT_FALSE(s.runByMenu);
  EXPECT_FALSE(s.alertColor);
  StoredColumnWidths widths{200, 200, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90};
  EXPECT_EQ(s.columnWidths, widths);
  EXPECT_EQ(s.alertResolution, 254);
  EXPECT_EQ(s.printTitle, "");
  EXPECT_EQ(s.printFooter, "");
  EXPECT_EQ(s.printLineHeight, 55);
  EXPECT_EQ(s.unit, DisplayUnit::Centimetre);
  EXPECT_EQ(s.amountDecimals, 2);
  EXPECT_EQ(s.areaDecimals, 4);
}

TEST(AppSettingsTest, ReadsAGbkFileWrittenByTheWindowsVersion) {
  TempDir dir;
  // The text is encoded to GB18030 before it is written, so the loader must decode it to get the
  // Chinese title back as UTF-8.
  WriteBytes(dir / "Config.dat",
             Utf8ToGb18030("[Setting]\r\nblRunByMenu=1\r\nblAlertColor=1\r\nblFloderName=0\r\n"
                           "blFilePath=65636\r\nAlertPix=12ab\r\nPrintTile=影楼报价\r\n"
                           "PrintLineHeight=70\r\ndw=英寸(inch)\r\nje=9\r\nmj=-1\r\n"
                           "imenucheck2=1\r\nblListThunmPic=0\r\n"));
  MainSettings s = LoadMainSettings(ProfileFile(dir / "Config.dat"));
  EXPECT_TRUE(s.runByMenu);
  EXPECT_TRUE(s.alertColor);
  EXPECT_EQ(s.columnWidths[0], 0);
  // blFilePath=65636 reaches the twelfth column.
  EXPECT_EQ(s.columnWidths[11], 100);  // low 16 bits of 65636
  // "12ab" yields 12: only the leading digits count.
  EXPECT_EQ(s.alertResolution, 12);
  EXPECT_EQ(s.printTitle, "影楼报价");
  EXPECT_EQ(s.printLineHeight, 70);
  EXPECT_EQ(s.unit, DisplayUnit::Inch);
  EXPECT_EQ(s.amountDecimals, 2);  // clamped
  EXPECT_EQ(s.areaDecimals, 0);    // clamped
  EXPECT_TRUE(s.mergeSameFolder);
  EXPECT_FALSE(s.listThumbnails);
}

TEST(AppSettingsTest, UnitTextsAreComparedByteForByte) {
  EXPECT_EQ(DisplayUnitFromSetting("米(m)"), DisplayUnit::Metre);
  EXPECT_EQ(DisplayUnitFromSetting("英寸(inch)"), DisplayUnit::Inch);
  EXPECT_EQ(DisplayUnitFromSetting("厘米(cm)"), DisplayUnit::Centimetre);
  // Any text that differs in case or spacing falls back to Centimetre.
  EXPECT_EQ(DisplayUnitFromSetting("米(M)"), DisplayUnit::Centimetre);
  EXPECT_EQ(DisplayUnitFromSetting(" 米(m)"), DisplayUnit::Centimetre);
}

TEST(AppSettingsTest, ColumnWidthEntriesWriteTheTwelveKeysThenThumbnails) {
  TempDir dir;
  ProfileFile f(dir / "Config.dat");
  ASSERT_TRUE(f.Write(keys::kSection,
                      ColumnWidthEntries({150, 200, 0, 90, 90, 90, 90, 90, 90, 90, 90, 33}, false)));
  // Keys follow the fixed column order, then the thumbnail flag, with false written as 0.
  EXPECT_EQ(ReadBytes(dir / "Config.dat"),
            "[Setting]\r\nblFloderName=150\r\nblFileName=200\r\nblMoney=0\r\nblWidth=90\r\n"
            "blHeight=90\r\nblNum=90\r\nblPixWH=90\r\nblPixPer=90\r\nblColorBit=90\r\n"
            "blArea=90\r\nblPrice=90\r\nblFilePath=33\r\nblListThunmPic=0\r\n");
}

}  // namespace
}  // namespace tabulon

namespace tabulon {
namespace {

TEST(AppSettingsTest, PrintRowHeightOutsideTheDialogsRangeIsTheDefault) {
  // Each pair is an input and its expected result: 1 to 300 and -1 pass through, and every other
  // value becomes 55.
  const std::pair<int, int> cases[] = {{55, 55}, {1, 1},     {300, 300}, {-1, -1},      {0, 55},
                                       {-2, 55}, {-5, 55},   {301, 55},  {100000, 55},  {INT_MIN, 55}};
  for (auto [in, out] : cases) EXPECT_EQ(CorrectPrintRowHeight(in), out) << in;

  // Config.dat's value reaches the print settings the same way.
  TempDir dir;
  for (auto [stored, used] : {std::pair<const char*, int>{"0", 55}, {"-7", 55}, {"301", 55},
                              {"-1", -1}, {"300", 300}, {"12", 12}}) {
    SCOPED_TRACE(stored);
    // The same file is overwritten each round, so each load sees only one stored value.
    WriteBytes(dir / "Config.dat", std::string("[Setting]\r\nPrintLineHeight=") + stored + "\r\n");
    EXPECT_EQ(LoadMainSettings(ProfileFile(dir / "Config.dat")).printLineHeight, used);
  }
}

}  // namespace
}  // namespace tabulon
