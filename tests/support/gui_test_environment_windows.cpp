// The window tests of the Windows version run under wine, which passes no variable
// named QT_* on to a Windows program: the tests choose the offscreen platform and
// its font folder (TABULON_TEST_FONT_DIR) here, before QTEST_MAIN makes the
// application.
#include <QByteArray>
#include <QtGlobal>

namespace {

const bool kEnvironmentSet = [] {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const QByteArray fonts = qgetenv("TABULON_TEST_FONT_DIR");
  if (!fonts.isEmpty()) qputenv("QT_QPA_FONTDIR", fonts);
  return true;
}();

}  // namespace
