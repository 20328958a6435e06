#pragma once
// What an export writes: the visible columns of the result table under their
// current titles, the cell texts as shown and the totals as the labels show them.
// The caller picks the columns; the exporters recompute nothing.

#include <string>
#include <vector>

namespace tabulon {

// Result table columns the exporters treat specially.
namespace export_column {
inline constexpr int kNumber = 0;      // 序号
inline constexpr int kFolder = 1;      // 文件夹名
inline constexpr int kFileName = 2;    // 文件名
inline constexpr int kAmount = 3;      // 金额
inline constexpr int kWidth = 4;       // 宽
inline constexpr int kHeight = 5;      // 高
inline constexpr int kQuantity = 6;    // 数量
inline constexpr int kPixelSize = 7;   // 像素尺寸
inline constexpr int kResolution = 8;  // 分辨率
inline constexpr int kColorDepth = 9;  // 色深
inline constexpr int kArea = 10;       // 面积(㎡)
inline constexpr int kUnitPrice = 11;  // 单价(元/㎡)
inline constexpr int kFilePath = 12;   // 文件路径
}  // namespace export_column

struct ExportTable {
  std::vector<int> columns;          // exported table column indexes (0..12), in order
  std::vector<std::string> titles;   // their current titles, one per exported column
  std::vector<std::vector<std::string>> rows;  // per row, one text per exported column
  std::string totalQuantity;         // the totals as the labels show them
  std::string totalArea;
  std::string totalAmount;
  std::string customerName;          // the chosen customer; may be empty
};

}  // namespace tabulon
