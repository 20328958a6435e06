#pragma once
// Hands files, folders and addresses to the desktop. Behind an interface so that
// tests can see what would be opened.

#include <QObject>
#include <QUrl>

#include <filesystem>

namespace tabulon {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Opens an address or a file with the desktop's default application.
  virtual void OpenUrl(const QUrl& url) = 0;
  // Shows a file selected in the file manager; opens its folder when no file
  // manager answers. Never blocks.
  virtual void ShowInFolder(const std::filesystem::path& file) = 0;
};

// URL of a local path, whatever bytes it holds ("#", "%", "?" and non-UTF-8 names).
QUrl UrlFromPath(const std::filesystem::path& path);

class SystemDesktop : public QObject, public Desktop {
  Q_OBJECT

 public:
  explicit SystemDesktop(QObject* parent = nullptr);
  void OpenUrl(const QUrl& url) override;
  void ShowInFolder(const std::filesystem::path& file) override;
};

}  // namespace tabulon
