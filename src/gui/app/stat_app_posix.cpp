// The process's side of the application on POSIX systems: arguments as bytes,
// termination signals.
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include "gui/app/stat_app.h"

namespace tabulon {

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  // Only async-signal-safe work here: wake the event loop.
  char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(g_signalPipe[0], &byte, 1);
}

bool AnyWindowVisible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) return true;
  return false;
}

// Closing one window may show another again (the print preview gives the main
// window back when it closes), so windows are closed in passes until none is left;
// after two seconds the program ends without them.
void CloseWindowsInPasses() {
  QApplication::closeAllWindows();
  auto* pass = new QTimer(qApp);
  pass->setInterval(50);
  QObject::connect(pass, &QTimer::timeout, pass, [pass, passes = 0]() mutable {
    if (!AnyWindowVisible()) {
      pass->deleteLater();
      return;
    }
    if (++passes > 40) {
      pass->deleteLater();
      QCoreApplication::quit();
      return;
    }
    QApplication::closeAllWindows();
  });
  pass->start();
}

}  // namespace

std::vector<std::string> CStatApp::ProcessArguments(int argc, char** argv) {
  // QApplication has removed its own options from argv by now. The raw bytes are
  // used: arguments() would turn a name that is not UTF-8 into U+FFFD.
  return std::vector<std::string>(argv, argv + argc);
}

void CStatApp::CloseWindowsOnTerminationSignals(std::function<void()> beforeClose) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [beforeClose = std::move(beforeClose)] {
    char byte;
    [[maybe_unused]] ssize_t n = ::read(g_signalPipe[1], &byte, 1);
    if (beforeClose) beforeClose();
    CloseWindowsInPasses();
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

}  // namespace tabulon
