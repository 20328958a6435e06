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
#include "core/browse/display_budget.h"
#include "core/settings/settings_dir.h"
#include "qtprint/font_faces.h"

namespace tabulon {

namespace {
// Qt's readers may allocate no more than one display decode may hold: the
// budget is checked against the header before, this catches what slips past.
constexpr int kImageAllocationLimitMb = static_cast<int>(kDisplayDecodeBudget >> 20);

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
