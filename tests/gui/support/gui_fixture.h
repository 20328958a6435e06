#pragma once
// Helpers for GUI tests: a settings folder of their own and a desktop that records
// what would have been opened.

#include <QTemporaryDir>
#include <QUrl>

#include <filesystem>
#include <vector>

#include "gui/app/desktop.h"

namespace tabulon::test {

class RecordingDesktop : public Desktop {
 public:
  void OpenUrl(const QUrl& url) override { opened.push_back(url); }
  void ShowInFolder(const std::filesystem::path& file) override { shown.push_back(file); }

  std::vector<QUrl> opened;
  std::vector<std::filesystem::path> shown;
};

inline std::filesystem::path ToPath(const QTemporaryDir& dir) {
  return std::filesystem::path(dir.path().toStdString());
}

}  // namespace tabulon::test
