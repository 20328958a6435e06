#pragma once
// The rows both table benchmarks append, so their figures describe the same table:
// 100,000 picture rows, half of them sharing 100 sizes.

#include <string>

#include "core/scan/scan_job.h"

namespace tabulon::bench {

inline constexpr int kRows = 100000;

// target: a ResultTable (AddPictureRow) or a ResultTableModel (AddPicture).
template <typename Target>
void AppendBenchRows(Target& target) {
  for (int r = 0; r < kRows; ++r) {
    const double width = r % 2 == 0 ? 10 + (r / 2) % 100 : 1000 + r * 0.01;
    std::string label = "2026-12-12 客户照片";
    std::string name = "IMG_" + std::to_string(100000 + r) + ".jpg";
    std::string folder = "/home/shop/orders/2026-12-12 客户照片";
    if constexpr (requires { target.AddPicture(ScannedPicture{}, std::string()); }) {
      // The model takes a scanned picture, as the scan page hands it over.
      ScannedPicture p;
      p.folderLabel = std::move(label);
      p.fileName = std::move(name);
      p.folderPath = std::move(folder);
      p.info.widthCm = width;
      p.info.heightCm = 38.1;
      p.info.pixelWidth = 3000;
      p.info.pixelHeight = 4500;
      p.info.resolution = 300;
      target.AddPicture(std::move(p), "50.00");
    } else {
      target.AddPictureRow(std::move(label), std::move(name), std::move(folder), width, 38.1, 3000,
                           4500, 300, "50.00");
    }
  }
}

}  // namespace tabulon::bench
