// Files and folders handed to a freedesktop.org desktop (D-Bus file manager).
#include "gui/app/desktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace tabulon {

QUrl UrlFromPath(const std::filesystem::path& path) {
  // Built from the bytes: "#", "%", "?" and names that are not UTF-8 all end up
  // percent-escaped, so the URL names exactly this file.
  QByteArray encoded("file://");
  encoded += QByteArray::fromStdString(path.native()).toPercentEncoding("/");
  return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

void SystemDesktop::ShowInFolder(const std::filesystem::path& file) {
  QUrl folder = UrlFromPath(file.parent_path());
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    OpenUrl(folder);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{UrlFromPath(file).toString()} << QString();
  // A file manager that is not running may take seconds to start: never wait here.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, folder] {
    if (watcher->isError()) OpenUrl(folder);
    watcher->deleteLater();
  });
}

}  // namespace tabulon
