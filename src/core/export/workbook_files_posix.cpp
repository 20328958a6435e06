#include "core/export/workbook_files.h"

namespace tabulon {

// The library opens paths as the bytes they are.
std::string WorkbookFileName(const std::string& path) { return path; }

std::string WorkbookTempFolder() { return {}; }

}  // namespace tabulon
