/*
 * Builds the arguments from the wide command line, skips the program name, converts each to UTF-8,
 * and switches console output to UTF-8.
 */
#include <windows.h>
#include <shellapi.h>

#include "cli/arguments.h"
#include "core/text/wide_text_windows.h"

namespace tabulon::cli {

std::vector<std::string> ProgramArguments(int, char**) {
  ::SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace tabulon::cli
