#pragma once
// A batch is the rows one user command adds to the table: a press of "开始扫描",
// or an add on the browse page ("添加选中的图片", a double-click). The state
// reads the unit price when the batch starts; its pictures all get that price.

#include <cstdint>

namespace tabulon {

enum class BatchKind { Scan, Pick };

// Names a started batch; 0 is never one.
using BatchId = std::uint64_t;

}  // namespace tabulon
