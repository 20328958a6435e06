// The process's side of the application on Windows: arguments from the UTF-16
// command line, console close events.
#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "core/text/wide_text_windows.h"
#include "gui/app/stat_app.h"
#include "gui/work/gui_poster.h"

namespace tabulon {

namespace {

std::function<void()> g_beforeClose;
// Set before the handler is installed; an event during the application's end
// posts nothing.
std::shared_ptr<GuiPoster> g_appPoster;

BOOL WINAPI OnConsoleEvent(DWORD) {
  // Runs on a thread of its own: the windows are closed on the application's.
  g_appPoster->Post([] {
    if (g_beforeClose) g_beforeClose();
    QApplication::closeAllWindows();
  });
  return TRUE;
}

}  // namespace

std::vector<std::string> CStatApp::ProcessArguments(int, char**) {
  // argv holds the ANSI code page; the command line itself is UTF-16. Qt's own
  // options are not in the start folder's way: it is the first argument that is
  // not an option.
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 0; i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return args;
}

void CStatApp::CloseWindowsOnTerminationSignals(std::function<void()> beforeClose) {
  g_beforeClose = std::move(beforeClose);
  g_appPoster = GuiPoster::For(qApp);
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

}  // namespace tabulon
