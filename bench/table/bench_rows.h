#pragma once
// The rows both table benchmarks append, so their figures describe the same table:
// 100,000 picture rows, half of them sharing 100 sizes.

#include <string>

namespace tabulon::bench {

inline constexpr int kRows = 100000;

// target: a ResultTable or a ResultTableModel (both have AddPictureRow).
template <typename Target>
void AppendBenchRows(Target& target) {
  for (int r = 0; r < kRows; ++r) {
    const double width = r % 2 == 0 ? 10 + (r / 2) % 100 : 1000 + r * 0.01;
    target.AddPictureRow("2026-12-12 客户照片", "IMG_" + std::to_string(100000 + r) + ".jpg",
                         "/home/shop/orders/2026-12-12 客户照片", width, 38.1, 3000, 4500, 300, "50.00");
  }
}

}  // namespace tabulon::bench
