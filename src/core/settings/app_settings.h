#pragma once
// Every key of Config.dat, declared once with its type and default, and the
// settings of the main window as they are read at start-up.

#include <array>
#include <string>

#include "core/settings/profile_file.h"
#include "core/table/display_unit.h"
#include "core/table/result_columns.h"
#include "core/table/result_table.h"

namespace tabulon {

struct IntKey {
  const char* name;
  int defaultValue;
};

struct TextKey {
  const char* name;
  const char* defaultValue;
};

namespace keys {
inline constexpr const char* kSection = "Setting";

inline constexpr IntKey kRunByMenu{"blRunByMenu", 0};
inline constexpr IntKey kAlertColor{"blAlertColor", 0};
// Widths of result columns 1 to 12, in column order.
inline constexpr std::array<IntKey, kStoredColumnCount> kColumnWidths{{
    {"blFloderName", 200}, {"blFileName", 200}, {"blMoney", 90}, {"blWidth", 90},
    {"blHeight", 90}, {"blNum", 90}, {"blPixWH", 90}, {"blPixPer", 90},
    {"blColorBit", 90}, {"blArea", 90}, {"blPrice", 90}, {"blFilePath", 90},
}};
inline constexpr TextKey kAlertPix{"AlertPix", "254"};
inline constexpr TextKey kPrintTitle{"PrintTile", ""};
inline constexpr TextKey kPrintFooter{"PrintName", ""};
inline constexpr IntKey kPrintLineHeight{"PrintLineHeight", 55};
inline constexpr TextKey kUnit{"dw", "厘米(cm)"};
inline constexpr TextKey kAmountDecimals{"je", "2"};
inline constexpr TextKey kAreaDecimals{"mj", "4"};
inline constexpr IntKey kMergeSameSize{"imenucheck1", 0};
inline constexpr IntKey kMergeSameFolder{"imenucheck2", 0};
inline constexpr IntKey kListThumbnails{"blListThunmPic", 1};
// Kept by Tabulon only: the folder of the last export (where the next save
// dialog opens) and the main window's place, size and maximised state. A width
// or height of 0 means none was stored.
inline constexpr TextKey kLastExportFolder{"LastExportFolder", ""};
inline constexpr IntKey kWindowLeft{"WindowLeft", 0};
inline constexpr IntKey kWindowTop{"WindowTop", 0};
inline constexpr IntKey kWindowWidth{"WindowWidth", 0};
inline constexpr IntKey kWindowHeight{"WindowHeight", 0};
inline constexpr IntKey kWindowMaximized{"WindowMaximized", 0};
}  // namespace keys

int ReadInt(const ProfileFile& file, const IntKey& key);
std::string ReadText(const ProfileFile& file, const TextKey& key);

// A stored column width: only its low 16 bits count.
int ColumnWidthFromStored(int stored);

// The main window's normal (not maximised) place and size, and whether it was
// maximised; width and height 0 when none was stored.
struct WindowPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool maximized = false;
};

// What the main window reads from Config.dat at start-up.
struct MainSettings {
  bool mergeSameSize = false;
  bool mergeSameFolder = false;
  bool listThumbnails = true;
  bool runByMenu = false;
  bool alertColor = false;
  StoredColumnWidths columnWidths{};  // columns 1 to 12
  int alertResolution = 254;
  std::string printTitle;
  std::string printFooter;
  int printLineHeight = 55;
  DisplayUnit unit = DisplayUnit::Centimetre;
  int amountDecimals = 2;  // 0 to kAmountDecimalsMax
  int areaDecimals = 4;    // 0 to kAreaDecimalsMax
  std::string lastExportFolder;
  WindowPlace window;
};

MainSettings LoadMainSettings(const ProfileFile& file);

// The entries written when the main window closes: the twelve widths, then the
// thumbnail switch.
ProfileEntries ColumnWidthEntries(const StoredColumnWidths& widths, bool listThumbnails);

// The entries of the window's place.
ProfileEntries WindowPlaceEntries(const WindowPlace& place);

// The print row height (tenths of a millimetre) as it is used: -1 means measured
// automatically; 1 to 300 is the settings dialog's range. Any other value, from
// the file or typed, is the default (a 0 would print every row 0.1 mm high).
inline constexpr int kAutoPrintRowHeight = -1;
inline constexpr int kMinPrintRowHeight = 1;
inline constexpr int kMaxPrintRowHeight = 300;
int CorrectPrintRowHeight(int height);

// Decimals texts are read as integers and clamped into range.
int ClampDecimals(int value, int max);

}  // namespace tabulon
