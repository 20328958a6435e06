#include "qtprint/font_faces.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace tabulon {

void InstallFontSubstitutions() {
  // Both faces extract from PDFs as the characters drawn (not as look-alike
  // radicals), which some other CJK faces do not under this Qt.
  const QStringList serif{QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")};
  const QStringList sans{QStringLiteral("WenQuanYi Micro Hei")};
  QFont::insertSubstitutions(QStringLiteral("宋体"), serif);
  QFont::insertSubstitutions(QStringLiteral("SimSun"), serif);
  QFont::insertSubstitutions(QStringLiteral("黑体"), sans);
  QFont::insertSubstitutions(QStringLiteral("SimHei"), sans);
}

}  // namespace tabulon
