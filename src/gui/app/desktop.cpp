/*
 * Opens addresses and files with the desktop's default application through QDesktopServices.
 */
#include "gui/app/desktop.h"

#include <QDesktopServices>

namespace tabulon {

SystemDesktop::SystemDesktop(QObject* parent) : QObject(parent) {}

void SystemDesktop::OpenUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace tabulon
