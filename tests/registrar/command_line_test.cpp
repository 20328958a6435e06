/*
 * Checks how ambrel's parameter text becomes an action and a path, and how the arguments after the
 * program name are joined back into that one text.
 */
#include "registrar/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabulon::registrar {
namespace {

TEST(RegistrarCommandLine, SplitsAtTheFirstDashAndIgnoresLetterCase) {
  struct Case {
    const char* text;
    RegistrarAction action;
    const char* path;
  };
  // The word before the first dash must be AddReg or DelReg in any letter case, and anything else
  // gives None. Later dashes stay in the path, so "AddReg--/x" gives "-/x". With no dash, the path
  // is empty.
  const Case cases[] = {
      {"AddReg-/opt/tabulon/bin/tabulon", RegistrarAction::Add, "/opt/tabulon/bin/tabulon"},
      {"AddReg-C:\\a-b\\Tabulon.exe", RegistrarAction::Add, "C:\\a-b\\Tabulon.exe"},
      {"addreg-/x", RegistrarAction::Add, "/x"},
      {"ADDREG-/x", RegistrarAction::Add, "/x"},
      {"AddReg-", RegistrarAction::Add, ""},
      {"AddReg", RegistrarAction::Add, ""},
      {"AddReg--/x", RegistrarAction::Add, "-/x"},
      {"DelReg", RegistrarAction::Remove, ""},
      {"delREG", RegistrarAction::Remove, ""},
      {"DelReg-/whatever", RegistrarAction::Remove, "/whatever"},
      {"", RegistrarAction::None, ""},
      {"-AddReg", RegistrarAction::None, ""},
      {"AddRe-/x", RegistrarAction::None, ""},
      {"AddRegX-/x", RegistrarAction::None, ""},
      {" AddReg-/x", RegistrarAction::None, ""},
      {"AddReg /x", RegistrarAction::None, ""},
      {"Del", RegistrarAction::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RegistrarCommand command = ParseRegistrarCommand(c.text);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.path, c.path);
  }
}

TEST(RegistrarCommandLine, ArgumentsAfterTheProgramNameAreOneText) {
  const char* split[] = {"ambrel", "AddReg-/home/u/my", "apps/tabulon"};
  // The arguments are joined with one blank, so a path the shell split at a blank comes back
  // whole. With argc 1 the result is empty.
  EXPECT_EQ(JoinArguments(3, split), "AddReg-/home/u/my apps/tabulon");
  const char* none[] = {"ambrel"};
  EXPECT_EQ(JoinArguments(1, none), "");
  const char* one[] = {"ambrel", "AddReg-/a b/c"};
  EXPECT_EQ(JoinArguments(2, one), "AddReg-/a b/c");
}

}  // namespace
}  // namespace tabulon::registrar
