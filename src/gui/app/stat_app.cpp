#include "gui/app/stat_app.h"

#include <QFont>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

}  // namespace

CStatApp::CStatApp(int& argc, char** argv) : QApplication(argc, argv) {
  PrepareProcess();
  setApplicationName(QStringLiteral("tabulon"));
  setApplicationVersion(QStringLiteral(TABULON_VERSION));
  InstallQtTranslation(*this);
  m_startFolder = StartFolderFromArguments(ProcessArguments(argc, argv));
  m_settingsDir = SettingsDir(ExecutableDir());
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
