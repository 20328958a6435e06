// Paths on Windows are UTF-16, as QString is.
#include <QFile>

#include "core/fs/regular_file.h"
#include "gui/app/path_io.h"

namespace tabulon {

QString DisplayPath(const std::filesystem::path& path) {
  return QString::fromStdWString(path.native());
}

QString QtPath(const std::filesystem::path& path) { return QString::fromStdWString(path.native()); }

std::filesystem::path PathFromQString(const QString& text) {
  return std::filesystem::path(text.toStdWString());
}

std::unique_ptr<QFile> OpenFileForReading(const std::filesystem::path& path) {
  // Refuses devices and folders before Qt opens the name.
  RegularFile check;
  if (!check.Open(path)) return nullptr;
  auto file = std::make_unique<QFile>(QString::fromStdWString(path.native()));
  if (!file->open(QIODevice::ReadOnly)) return nullptr;
  return file;
}

}  // namespace tabulon
