/*
 * Turns the profile's keys into typed main-window settings and back into entries for writing.
 * Reads go through ReadInt and ReadText with each key's declared default, and each value is then
 * brought into range: flags come from nonzero integers, widths keep their low 16 bits, the print
 * row height is corrected, decimals are clamped and window sizes are floored at zero. The entry
 * builders give key names and text values in a fixed order for ProfileFile::Write.
 */
#include "core/settings/app_settings.h"

#include <algorithm>
#include <cstdint>

#include "core/text/number_text.h"

namespace tabulon {

// The section is always keys::kSection; a missing key or an empty value gives the key's own
// default.
int ReadInt(const ProfileFile& file, const IntKey& key) {
  return file.GetInt(keys::kSection, key.name, key.defaultValue);
}

std::string ReadText(const ProfileFile& file, const TextKey& key) {
  return file.GetString(keys::kSection, key.name, key.defaultValue);
}

// Casting through uint16_t keeps the low 16 bits, zero-extended: a stored 65736 (65536 + 200)
// reads as 200, and -1 reads as 65535.
int ColumnWidthFromStored(int stored) {
  return static_cast<int>(static_cast<std::uint16_t>(static_cast<unsigned>(stored)));
}

int ClampDecimals(int value, int max) { return std::clamp(value, 0, max); }

// Examples: -1 stays -1 and 150 stays 150, while 0 or 301 become 55, the default of
// kPrintLineHeight.
int CorrectPrintRowHeight(int height) {
  if (height == kAutoPrintRowHeight) return height;
  if (height < kMinPrintRowHeight || height > kMaxPrintRowHeight) return keys::kPrintLineHeight.defaultValue;
  return height;
}

MainSettings LoadMainSettings(const ProfileFile& file) {
  MainSettings s;
  // Any nonzero stored integer counts as on.
  s.mergeSameSize = ReadInt(file, keys::kMergeSameSize) != 0;
  s.mergeSameFolder = ReadInt(file, keys::kMergeSameFolder) != 0;
  s.listThumbnails = ReadInt(file, keys::kListThumbnails) != 0;
  s.runByMenu = ReadInt(file, keys::kRunByMenu) != 0;
  s.alertColor = ReadInt(file, keys::kAlertColor) != 0;
  for (std::size_t i = 0; i < keys::kColumnWidths.size(); ++i)
    s.columnWidths[i] = ColumnWidthFromStored(ReadInt(file, keys::kColumnWidths[i]));
  // This is read as text and then parsed, so an empty stored value reaches ParseInt instead of
  // falling back to the default as ReadInt would.
  s.alertResolution = ParseInt(ReadText(file, keys::kAlertPix));
  s.printTitle = ReadText(file, keys::kPrintTitle);
  s.printFooter = ReadText(file, keys::kPrintFooter);
  s.printLineHeight = CorrectPrintRowHeight(ReadInt(file, keys::kPrintLineHeight));
  s.unit = DisplayUnitFromSetting(ReadText(file, keys::kUnit));
  // A negative count becomes 0, and one above the maximum becomes the maximum.
  s.amountDecimals = ClampDecimals(ParseInt(ReadText(file, keys::kAmountDecimals)), kAmountDecimalsMax);
  s.areaDecimals = ClampDecimals(ParseInt(ReadText(file, keys::kAreaDecimals)), kAreaDecimalsMax);
  s.lastExportFolder = ReadText(file, keys::kLastExportFolder);
  s.window.left = ReadInt(file, keys::kWindowLeft);
  s.window.top = ReadInt(file, keys::kWindowTop);
  // A negative stored size is floored to 0, the value that means none was stored.
  s.window.width = std::max(0, ReadInt(file, keys::kWindowWidth));
  s.window.height = std::max(0, ReadInt(file, keys::kWindowHeight));
  s.window.maximized = ReadInt(file, keys::kWindowMaximized) != 0;
  return s;
}

ProfileEntries WindowPlaceEntries(const WindowPlace& place) {
  return {{keys::kWindowLeft.name, std::to_string(place.left)},
          {keys::kWindowTop.name, std::to_string(place.top)},
          {keys::kWindowWidth.name, std::to_string(place.width)},
          {keys::kWindowHeight.name, std::to_string(place.height)},
          {keys::kWindowMaximized.name, place.maximized ? "1" : "0"}};
}

// The widths go in index order, with their key names taken from kColumnWidths, and the thumbnail
// flag follows as "1" or "0".
ProfileEntries ColumnWidthEntries(const StoredColumnWidths& widths, bool listThumbnails) {
  ProfileEntries entries;
  for (std::size_t i = 0; i < widths.size(); ++i)
    entries.emplace_back(keys::kColumnWidths[i].name, std::to_string(widths[i]));
  entries.emplace_back(keys::kListThumbnails.name, listThumbnails ? "1" : "0");
  return entries;
}

}  // namespace tabulon
