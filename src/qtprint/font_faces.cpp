#include "qtprint/font_faces.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace tabulon {

void InstallFontSubstitutions() {
  // Both faces extract from PDFs as the characters drawn (not as look-alike
  // radicals), which some other CJK faces do not under this Qt.
  const QStringList serif{QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")};
  const QStringList sans{QStringLiteral("WenQuanYi Micro Hei")};
  // A face that is installed (宋体 and 黑体 on every Chinese Windows) is used as it
  // is. Installed means listed: hasFamily() would also accept fontconfig's alias.
  const QStringList installed = QFontDatabase::families();
  const auto substitute = [&installed](const QString& face, const QStringList& by) {
    if (!installed.contains(face, Qt::CaseInsensitive)) QFont::insertSubstitutions(face, by);
  };
  substitute(QStringLiteral("宋体"), serif);
  substitute(QStringLiteral("SimSun"), serif);
  substitute(QStringLiteral("黑体"), sans);
  substitute(QStringLiteral("SimHei"), sans);
}

}  // namespace tabulon
