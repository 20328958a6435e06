#include "gui/app/stat_app.h"
#include "gui/mainwnd/main_dlg.h"

int main(int argc, char** argv) {
  tabulon::CStatApp app(argc, argv);
  app.setDesktopFileName(QStringLiteral(TABULON_APP_ID));
  app.CloseWindowsOnTerminationSignals();
  tabulon::CMainDlg window(app.settingsDir(), app.startFolder());
  window.show();
  return app.exec();
}
