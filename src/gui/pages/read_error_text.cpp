/*
 * Maps three errno values for opening a folder to the pages' own wording and leaves every other
 * value to ErrnoText.
 */
#include "gui/pages/read_error_text.h"

#include <cerrno>

#include "core/fs/atomic_file.h"

namespace tabulon {

QString ReadErrorText(int error) {
  switch (error) {
    case ENOENT: return QStringLiteral("文件夹不存在");
    case ENOTDIR: return QStringLiteral("不是文件夹");
    case EACCES: return QStringLiteral("没有读取权限");
    default: return QString::fromStdString(ErrnoText(error));
  }
}

}  // namespace tabulon
