#pragma once
// The application object: prepares the process for the window (numeric locale,
// Chinese font faces, image size limit) and takes the start folder from the
// command line.

#include <QApplication>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tabulon {

class CStatApp : public QApplication {
  Q_OBJECT

 public:
  CStatApp(int& argc, char** argv);

  // The folder to scan at start, empty when none was given.
  const std::filesystem::path& startFolder() const { return m_startFolder; }
  // Where Config.dat and CustomInfo.dat live.
  const std::filesystem::path& settingsDir() const { return m_settingsDir; }

  // Process-wide preparation that every QApplication of ours needs (tests too):
  // LC_NUMERIC back to "C" for the C libraries, font substitutions for the
  // Chinese face names, a CJK-capable window font, and room for print-size pictures.
  static void PrepareProcess();
  // Qt's own texts (message-box buttons, file and print dialogs) in Chinese;
  // false when the translation is not installed.
  static bool InstallQtTranslation(QCoreApplication& app);

  // SIGTERM, SIGINT and SIGHUP (logout, kill) close the windows the normal way, so
  // that closing work such as saving the column widths still happens. beforeClose
  // runs first (the window learns that nobody may be there to answer a box).
  void CloseWindowsOnTerminationSignals(std::function<void()> beforeClose = {});

  // The command line, program name first, in the core's path text.
  static std::vector<std::string> ProcessArguments(int argc, char** argv);

 private:
  std::filesystem::path m_startFolder;
  std::filesystem::path m_settingsDir;
};

}  // namespace tabulon
