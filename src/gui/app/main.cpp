/*
 * Builds the application and its main window, then runs Qt's event loop.
 */
#include "gui/app/stat_app.h"
#include "gui/mainwnd/main_dlg.h"

int main(int argc, char** argv) {
  tabulon::CStatApp app(argc, argv);
  app.setDesktopFileName(QStringLiteral(TABULON_APP_ID));
  tabulon::CMainDlg window(app.settingsDir(), app.startFolder());
  // Registered after the window exists, because the callback uses it.
  app.CloseWindowsOnTerminationSignals([&window] { window.SetEndingBySignal(); });
  window.show();
  return app.exec();
}
