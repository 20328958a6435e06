#pragma once
// Paths are bytes on POSIX systems (UTF-16 on Windows). These turn them into text
// for display and open them for Qt without going through QString, which cannot
// hold a name that is not UTF-8. One file per platform: path_io_*.cpp.

#include <QString>

#include <filesystem>
#include <memory>

class QFile;

namespace tabulon {

QString DisplayPath(const std::filesystem::path& path);
QString DisplayText(const std::string& bytes);

// A path as Qt's own file functions take it (QFile, QUrl::fromLocalFile, QProcess):
// the inverse of PathFromQString.
QString QtPath(const std::filesystem::path& path);

// The bytes of a path typed or chosen in a Qt dialog.
std::filesystem::path PathFromQString(const QString& text);

// Opens a regular file read-only (never a FIFO or a device); null when it cannot.
std::unique_ptr<QFile> OpenFileForReading(const std::filesystem::path& path);

}  // namespace tabulon
