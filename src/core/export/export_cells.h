#pragma once
// Cell helpers shared by the exporters: which texts become workbook numbers,
// how wide a text is on screen, and making a text safe for the workbook's XML.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tabulon {

// True for the table columns whose cells are numbers in the table
// (序号, 金额, 宽, 高, 数量, 分辨率, 面积, 单价).
bool IsNumericExportColumn(int column);

// For a plain decimal number ("12", "-4.84", "0.0968") the number of decimals;
// nullopt for every other text. Texts a number format could not show the same
// way stay texts: leading zeros ("007"), a sign other than a leading minus,
// blanks, exponents, a point without digits on both sides, negative zero, and
// more than 15 significant digits (beyond what a double keeps).
std::optional<int> PlainDecimalPlaces(std::string_view text);

// Screen width of a UTF-8 text in character cells: East Asian wide and
// full-width characters count twice, everything else once.
std::size_t DisplayWidth(std::string_view utf8);

// The text as a workbook cell can hold it: invalid UTF-8 and control characters
// other than tab, LF and CR become U+FFFD, and at most maxCodePoints are kept
// (*cut, when given, says whether any were dropped).
std::string WorkbookCellText(std::string_view utf8, std::size_t maxCodePoints,
                             bool* cut = nullptr);

}  // namespace tabulon
