#pragma once
// A scanned picture, or a page of a vector file, becomes a row of the table.

#include <string>

#include "core/scan/scan_job.h"
#include "core/table/result_table.h"

namespace tabulon {

// AddPictureRow for a picture, AddVectorPageRow for a vector page.
void AddScannedPicture(ResultTable& table, ScannedPicture&& picture, std::string unitPrice);

}  // namespace tabulon
