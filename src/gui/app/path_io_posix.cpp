// Paths on POSIX systems are bytes.
#include <QFile>

#include <unistd.h>

#include "core/fs/regular_file.h"
#include "gui/app/path_io.h"

namespace tabulon {

QString DisplayPath(const std::filesystem::path& path) { return DisplayText(path.native()); }

QString QtPath(const std::filesystem::path& path) { return QFile::decodeName(path.native().c_str()); }

std::filesystem::path PathFromQString(const QString& text) {
  // QFile::encodeName gives back the original bytes for names Qt decoded itself.
  return std::filesystem::path(QFile::encodeName(text).toStdString());
}

std::unique_ptr<QFile> OpenFileForReading(const std::filesystem::path& path) {
  const OpenedRegularFile opened = OpenRegularFile(path);
  if (opened.fd < 0) return nullptr;
  auto file = std::make_unique<QFile>();
  if (!file->open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(opened.fd);
    return nullptr;
  }
  return file;
}

}  // namespace tabulon
