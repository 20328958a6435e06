#include "gui/app/stat_app.h"

#include <QFont>
#include <QImageReader>

#include <clocale>
#include <string>
#include <vector>

#include "core/app/command_line.h"
#include "core/settings/settings_dir.h"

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
  // QApplication has removed its own options from argv by now. The raw bytes are
  // used: arguments() would turn a name that is not UTF-8 into U+FFFD.
  std::vector<std::string> args(argv, argv + argc);
  m_startFolder = StartFolderFromArguments(args);
  m_settingsDir = SettingsDir(ExecutableDir());
}

void CStatApp::PrepareProcess() {
  // Qt has set the user's locale; C libraries would then write "1234,5" into files.
  std::setlocale(LC_NUMERIC, "C");

  // fontconfig maps these names to Latin faces; map them to faces with the glyphs.
  QFont::insertSubstitutions(QStringLiteral("宋体"),
                             {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")});
  QFont::insertSubstitutions(QStringLiteral("SimSun"),
                             {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")});
  QFont::insertSubstitutions(QStringLiteral("黑体"), {QStringLiteral("WenQuanYi Micro Hei")});
  QFont::insertSubstitutions(QStringLiteral("SimHei"), {QStringLiteral("WenQuanYi Micro Hei")});

  QFont font(QStringLiteral("WenQuanYi Micro Hei"), 9);
  font.setStyleHint(QFont::SansSerif);
  QApplication::setFont(font);

  QImageReader::setAllocationLimit(kImageAllocationLimitMb);
}

}  // namespace tabulon
