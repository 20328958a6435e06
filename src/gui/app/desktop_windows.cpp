// Files and folders handed to the Windows shell.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <QString>

#include "gui/app/desktop.h"

namespace tabulon {

QUrl UrlFromPath(const std::filesystem::path& path) {
  // Windows names are UTF-16: Qt escapes "#", "%" and "?" and turns \\server\share
  // into the URL's host.
  return QUrl::fromLocalFile(QString::fromStdWString(path.native()));
}

void SystemDesktop::ShowInFolder(const std::filesystem::path& file) {
  // The shell opens the folder with the file selected; the call hands the work to
  // Explorer and returns. COM is set up on this thread by Qt's Windows platform.
  PIDLIST_ABSOLUTE item = ILCreateFromPathW(file.c_str());
  HRESULT shown = E_FAIL;
  if (item) {
    shown = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
    ILFree(item);
  }
  if (FAILED(shown)) OpenUrl(UrlFromPath(file.parent_path()));
}

}  // namespace tabulon
