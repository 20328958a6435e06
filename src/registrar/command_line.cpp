/*
 * Parses ambrel's single parameter into an action and a program path, and rebuilds that parameter
 * from argv.
 */
#include "registrar/command_line.h"

namespace tabulon::registrar {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // ASCII only: any byte outside A–Z, UTF-8 bytes included, must match exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

RegistrarCommand ParseRegistrarCommand(std::string_view text) {
  RegistrarCommand command;
  std::string_view word = text;
  // Only the first dash splits, so "AddReg-/a-b" keeps "/a-b" as the path; without a dash the
  // whole text is the word and the path stays empty.
  if (std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    word = text.substr(0, dash);
    command.path = std::string(text.substr(dash + 1));
  }
  if (EqualsIgnoringCase(word, "AddReg")) {
    command.action = RegistrarAction::Add;
  } else if (EqualsIgnoringCase(word, "DelReg")) {
    command.action = RegistrarAction::Remove;
  } else {
    // An unknown word keeps action None and drops any path.
    command.path.clear();
  }
  return command;
}

std::string JoinArguments(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

}  // namespace tabulon::registrar
