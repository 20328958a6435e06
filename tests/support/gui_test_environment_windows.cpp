// The window tests of the Windows version run under wine, which passes no variable
// named QT_* on to a Windows program: the tests choose the offscreen platform and
// its font folder (TABULON_TEST_FONT_DIR) here, before QTEST_MAIN makes the
// application. Without a console window, Qt would send the test log and its
// warnings to the debugger's output, which nobody reads under wine: they go to the
// standard streams, where ctest keeps them.
#include <QByteArray>
#include <QtGlobal>

namespace {

const bool kEnvironmentSet = [] {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_FORCE_STDERR_LOGGING", "1");
  const QByteArray fonts = qgetenv("TABULON_TEST_FONT_DIR");
  if (!fonts.isEmpty()) qputenv("QT_QPA_FONTDIR", fonts);
  return true;
}();

}  // namespace
