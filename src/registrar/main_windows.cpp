// ambrel for Windows: adds ("AddReg-<path of Tabulon.exe>") or removes ("DelReg") the
// folder context-menu entry in the registry. A graphical program without a window;
// its two messages go to standard output. Exit code is always 0.
#include <windows.h>

#include <iostream>

#include "registrar/registry_windows.h"

int main() {
  const wchar_t* line = ::GetCommandLineW();
  using namespace tabulon::registrar;
  RunAmbrel(UnquotedParameter(CommandLineTail(line ? line : L"")), HKEY_CLASSES_ROOT, std::cout);
  std::cout.flush();
  return 0;
}
