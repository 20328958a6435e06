#include "gui/app/stat_app.h"

#include <QFont>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <clocale>
#include <string>
#include <vector>

#include "core/app/command_line.h"
#include "core/settings/settings_dir.h"
#include "qtprint/font_faces.h"

namespace tabulon {

namespace {
// Pictures of 50 megapixels and more are normal in print shops; Qt refuses
// anything above 128 MB by default.
constexpr int kImageAllocationLimitMb = 2048;

int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  // Only async-signal-safe work here: wake the event loop.
  char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(g_signalPipe[0], &byte, 1);
}
}  // namespace

CStatApp::CStatApp(int& argc, char** argv) : QApplication(argc, argv) {
  PrepareProcess();
  setApplicationName(QStringLiteral("tabulon"));
  setApplicationVersion(QStringLiteral(TABULON_VERSION));
  InstallQtTranslation(*this);
  // QApplication has removed its own options from argv by now. The raw bytes are
  // used: arguments() would turn a name that is not UTF-8 into U+FFFD.
  std::vector<std::string> args(argv, argv + argc);
  m_startFolder = StartFolderFromArguments(args);
  m_settingsDir = SettingsDir(ExecutableDir());
}

void CStatApp::CloseWindowsOnTerminationSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [] {
    char byte;
    [[maybe_unused]] ssize_t n = ::read(g_signalPipe[1], &byte, 1);
    closeAllWindows();
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

bool CStatApp::InstallQtTranslation(QCoreApplication& app) {
  // Qt's own dialogs (print preview, print dialog, file dialogs) in Chinese too.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void CStatApp::PrepareProcess() {
  // Qt has set the user's locale; C libraries would then write "1234,5" into files.
  std::setlocale(LC_NUMERIC, "C");

  InstallFontSubstitutions();

  QFont font(QStringLiteral("WenQuanYi Micro Hei"), 9);
  font.setStyleHint(QFont::SansSerif);
  QApplication::setFont(font);

  QImageReader::setAllocationLimit(kImageAllocationLimitMb);
}

}  // namespace tabulon
