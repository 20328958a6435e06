#pragma once
// The names libxlsxwriter is given: the workbook file it writes and the folder of
// the temporary files it keeps the workbook's parts in meanwhile. The Windows
// build of the library opens both through the C run-time's narrow calls, which
// read a name in the ANSI code page, up to 260 characters.

#include <string>

#include "core/fs/atomic_file.h"
#include "core/status.h"

namespace tabulon {

// Where the library writes the workbook staged in a PendingFile: the staging
// file itself where the library can open it by a name, else (a name outside the
// ANSI code page without a short form, as on many network shares) a file in the
// temporary folder, whose content Finish moves into the staging file.
class WorkbookFile {
 public:
  explicit WorkbookFile(const PendingFile& stage);
  ~WorkbookFile();  // removes a separate file
  WorkbookFile(const WorkbookFile&) = delete;
  WorkbookFile& operator=(const WorkbookFile&) = delete;

  // The name to give the library.
  const std::string& name() const { return name_; }
  // Once the library has closed the workbook: its content in the staging file.
  // The message says why not.
  Status Finish(const PendingFile& stage);

 private:
  std::string name_;
  std::string separate_;  // the core's path text of a separate file, else empty
};

// The folder for the library's temporary files, as the library opens it; empty
// leaves the choice to the library.
std::string WorkbookTempFolder();

}  // namespace tabulon
