#pragma once
// Ambrel's command line: one parameter, the action word and the program's path
// joined by the first "-" ("AddReg-/opt/tabulon/bin/tabulon", "DelReg").

#include <string>
#include <string_view>

namespace tabulon::registrar {

enum class RegistrarAction { None, Add, Remove };

struct RegistrarCommand {
  RegistrarAction action = RegistrarAction::None;
  std::string path;  // text after the first "-"; may itself hold "-"
};

// Splits the parameter at its first "-"; the action word is compared with
// "AddReg" and "DelReg" ignoring ASCII letter case. Anything else is kNone.
RegistrarCommand ParseRegistrarCommand(std::string_view text);

// The whole parameter text from argv: the arguments after the program name,
// joined by single blanks (a caller that did not quote a path with blanks
// still reaches the same text).
std::string JoinArguments(int argc, const char* const* argv);

}  // namespace tabulon::registrar
