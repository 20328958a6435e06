/*
 * Starts the registrar program detached with a single argument. By default the program is the
 * platform's executable name in the running executable's folder, and RegistrarArgument builds the
 * argument from a flag.
 */
#include "gui/settings/registrar_launcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "core/settings/settings_dir.h"
#include "gui/app/path_io.h"

namespace tabulon {

ProcessRegistrarLauncher::ProcessRegistrarLauncher(QString program) : m_program(std::move(program)) {
#ifdef _WIN32
  constexpr const char* kName = "ambrel.exe";
#else
  constexpr const char* kName = "ambrel";
#endif
  if (m_program.isEmpty()) m_program = QtPath(ExecutableDir() / kName);
}

void ProcessRegistrarLauncher::Start(const QString& argument) {
  // Detached, with an argument list: the path is never seen by a shell.
  QProcess::startDetached(m_program, {argument}, QFileInfo(m_program).absolutePath());
}

QString RegistrarArgument(bool add) {
  if (!add) return QStringLiteral("DelReg");
  return QStringLiteral("AddReg-") + QCoreApplication::applicationFilePath();
}

}  // namespace tabulon
