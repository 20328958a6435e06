#include "gui/app/path_io.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/gb18030.h"

namespace tabulon {

QString DisplayText(const std::string& bytes) {
  return QString::fromStdString(DisplayTextFromBytes(bytes));
}

QString DisplayPath(const std::filesystem::path& path) { return DisplayText(path.native()); }

std::filesystem::path PathFromQString(const QString& text) {
  // QFile::encodeName gives back the original bytes for names Qt decoded itself.
  return std::filesystem::path(QFile::encodeName(text).toStdString());
}

std::unique_ptr<QFile> OpenFileForReading(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // Reads of a regular file never block on O_NONBLOCK anyway; clear it for clarity.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  auto file = std::make_unique<QFile>();
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return nullptr;
  }
  return file;
}

}  // namespace tabulon
