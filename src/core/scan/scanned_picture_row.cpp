/*
 * Turns a ScannedPicture into one table row, choosing the form by the picture's kind and moving
 * its texts and price into the table.
 */
#include "core/scan/scanned_picture_row.h"

namespace tabulon {

void AddScannedPicture(ResultTable& table, ScannedPicture&& p, std::string unitPrice) {
  const PictureInfo& info = p.info;
  // Vector pages take page and page count instead of pixel sizes and resolution.
  if (info.kind == PictureKind::Vector) {
    table.AddVectorPageRow(std::move(p.folderLabel), std::move(p.fileName), std::move(p.folderPath),
                           info.widthCm, info.heightCm, info.page, p.pageCount, std::move(unitPrice));
    return;
  }
  table.AddPictureRow(std::move(p.folderLabel), std::move(p.fileName), std::move(p.folderPath),
                      info.widthCm, info.heightCm, info.pixelWidth, info.pixelHeight,
                      info.resolution, std::move(unitPrice));
}

}  // namespace tabulon
