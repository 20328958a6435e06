#pragma once
// The text export: GB18030 text with CR LF line ends and no byte order mark.
//   客户名称：<customer>            CR LF CR LF
//   扫描结果：                      CR LF CR LF
//   共扫描<n>个文件，总面积<a>平方米，总金额<m>元   CR LF CR LF
//   each title followed by four blanks           CR LF CR LF
//   per row, each cell followed by three blanks  CR LF
// Columns are not padded: the fixed separators are the only layout.

#include <filesystem>
#include <string>

#include "core/export/export_table.h"
#include "core/status.h"

namespace tabulon {

// The bytes of the text file.
std::string BuildTextExport(const ExportTable& table);

// Writes the text file atomically: on failure an existing file is untouched and
// nothing is left behind; the message names the file and the reason.
Status ExportText(const ExportTable& table, const std::filesystem::path& path);

}  // namespace tabulon
