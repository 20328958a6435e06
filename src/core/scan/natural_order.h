#pragma once
// The order file managers show: runs of digits compare by their value, letters
// without regard to case ("IMG_2" < "img_10"). Names are raw bytes; bytes outside
// ASCII compare by value, which for UTF-8 is code point order.

#include <string_view>

namespace tabulon {

// A strict total order: names equal by the rules above ("a" and "A", "7" and
// "007") fall back to plain byte order, so sorting gives one result everywhere.
bool NaturalLess(std::string_view a, std::string_view b);

// <0, 0 or >0 by the rules above alone (0 for "a" and "A").
int NaturalCompare(std::string_view a, std::string_view b);

}  // namespace tabulon
