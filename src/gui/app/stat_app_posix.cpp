// The process's side of the application on POSIX systems: arguments as bytes,
// termination signals.
#include <QSocketNotifier>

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
    closeAllWindows();
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

}  // namespace tabulon
