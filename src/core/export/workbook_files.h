#pragma once
// The names libxlsxwriter is given: the workbook file it writes and the folder of
// the temporary files it keeps the workbook's parts in meanwhile. The library
// opens the workbook by a UTF-8 name of fewer than 260 characters on Windows,
// and its temporary files through the C run-time's narrow open, which reads the
// folder's name in the ANSI code page.

#include <string>

namespace tabulon {

// The name to give the library for the file at path (the core's path text).
std::string WorkbookFileName(const std::string& path);

// The folder for the library's temporary files, as the library opens it; empty
// leaves the choice to the library.
std::string WorkbookTempFolder();

}  // namespace tabulon
