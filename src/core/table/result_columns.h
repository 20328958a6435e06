#pragma once
// The fifteen columns of the result table, in order. Columns 13 and 14 hold the
// centimetre values the displayed width and height derive from; they are never
// shown, stored, exported or printed.

#include <array>
#include <string_view>

namespace tabulon {

enum ResultColumn : int {
  kColNumber = 0,
  kColFolderName = 1,
  kColFileName = 2,
  kColAmount = 3,
  kColWidth = 4,
  kColHeight = 5,
  kColQuantity = 6,
  kColPixelSize = 7,
  kColResolution = 8,
  kColColorDepth = 9,
  kColArea = 10,
  kColUnitPrice = 11,
  kColFolderPath = 12,
  kColWidthCm = 13,
  kColHeightCm = 14,
};

inline constexpr int kResultColumnCount = 15;
// Columns 0 to 12 can be shown, exported and printed.
inline constexpr int kVisibleColumnCount = 13;

struct ResultColumnInfo {
  std::string_view title;  // columns 4 and 5: the centimetre titles
  int initialWidth;
};

inline constexpr std::array<ResultColumnInfo, kResultColumnCount> kResultColumns{{
    {"序号", 50},   {"文件夹名", 200}, {"文件名", 200},     {"金额", 90},
    {"宽(cm)", 90}, {"高(cm)", 90},    {"数量", 90},        {"像素尺寸", 90},
    {"分辨率", 90}, {"色深", 90},      {"面积(㎡)", 90},    {"单价(元/㎡)", 90},
    {"文件路径", 90}, {"width", 0},    {"height", 0},
}};

// The width a column gets when it is shown again: 200 for the folder and file
// names, 90 for the others.
inline constexpr int DefaultShownWidth(int column) {
  return column == kColFolderName || column == kColFileName ? 200 : 90;
}

// Columns 1 to 12 have a stored width (column 0 is always shown); 0 hides a column.
inline constexpr int kStoredColumnCount = kVisibleColumnCount - 1;
using StoredColumnWidths = std::array<int, kStoredColumnCount>;

// The pixel-size cell of a page of a vector file (PDF, EPS, CorelDRAW), which
// has no pixels and no resolution.
inline constexpr std::string_view kVectorPageText = "矢量页面";

// Cells that can be edited in place.
inline constexpr bool IsEditableColumn(int column) {
  return column == kColFolderName || column == kColFileName || column == kColAmount ||
         column == kColWidth || column == kColHeight || column == kColQuantity ||
         column == kColUnitPrice;
}

}  // namespace tabulon
