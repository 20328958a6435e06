#include "core/export/workbook_files.h"

namespace tabulon {

// The library opens paths as the bytes they are: it writes the staging file.
WorkbookFile::WorkbookFile(const PendingFile& stage) : name_(stage.path()) {}

WorkbookFile::~WorkbookFile() = default;

Status WorkbookFile::Finish(const PendingFile&) { return Status::Ok(); }

std::string WorkbookTempFolder() { return {}; }

}  // namespace tabulon
