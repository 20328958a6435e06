#pragma once
// Starts the folder-action registrar `ambrel`, installed beside the program, with
// one argument, detached and without a shell. Nothing is reported if it is missing.

#include <QString>

namespace tabulon {

class RegistrarLauncher {
 public:
  virtual ~RegistrarLauncher() = default;
  virtual void Start(const QString& argument) = 0;
};

class ProcessRegistrarLauncher : public RegistrarLauncher {
 public:
  // `program` defaults to "ambrel" in the folder of the running executable.
  explicit ProcessRegistrarLauncher(QString program = QString());
  void Start(const QString& argument) override;

  const QString& program() const { return m_program; }

 private:
  QString m_program;
};

// "AddReg-" and the running executable's full path, or "DelReg".
QString RegistrarArgument(bool add);

}  // namespace tabulon
