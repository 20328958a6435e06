// The Windows version of Tabulon starts its folder tree from the desktop, every
// drive letter, the pictures folder and the shares without a letter.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/browse/user_places.h"

namespace tabulon {
namespace {

TEST(UserPlacesWindowsTest, EveryDriveLetterIsListedInOrderWithoutReadingIt) {
  std::vector<std::string> expected;
  const DWORD drives = ::GetLogicalDrives();
  for (int letter = 0; letter < 26; ++letter)
    if (drives & (DWORD{1} << letter)) expected.push_back(std::string(1, static_cast<char>('A' + letter)) + ":\\");
  ASSERT_FALSE(expected.empty());

  const std::vector<UserPlace> places = CollectUserPlaces(PlaceEnvironment::FromProcess());
  std::vector<std::string> listed;
  std::size_t firstDrive = places.size(), lastDrive = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (places[i].kind != PlaceKind::Drive) continue;
    listed.push_back(places[i].path);
    firstDrive = std::min(firstDrive, i);
    lastDrive = i;
    // "本地磁盘 (C:)": the kind, then the letter.
    EXPECT_NE(places[i].label.find(" (" + places[i].path.substr(0, 2) + ")"), std::string::npos)
        << places[i].label;
  }
  EXPECT_EQ(listed, expected);
  // The drives stand together, so the tree shows them under one item.
  EXPECT_EQ(lastDrive - firstDrive + 1, listed.size());
  for (std::size_t i = 0; i < places.size(); ++i)
    for (std::size_t j = i + 1; j < places.size(); ++j) EXPECT_NE(places[i].path, places[j].path);
  if (!places.empty() && places.front().kind != PlaceKind::Drive)
    EXPECT_EQ(places.front().kind, PlaceKind::Desktop);
}

}  // namespace
}  // namespace tabulon
