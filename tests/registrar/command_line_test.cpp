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
  const Case cases[] = {
      {"AddReg-/opt/tabulon/bin/tabulon", RegistrarAction::kAdd, "/opt/tabulon/bin/tabulon"},
      {"AddReg-C:\\a-b\\Tabulon.exe", RegistrarAction::kAdd, "C:\\a-b\\Tabulon.exe"},
      {"addreg-/x", RegistrarAction::kAdd, "/x"},
      {"ADDREG-/x", RegistrarAction::kAdd, "/x"},
      {"AddReg-", RegistrarAction::kAdd, ""},
      {"AddReg", RegistrarAction::kAdd, ""},
      {"AddReg--/x", RegistrarAction::kAdd, "-/x"},
      {"DelReg", RegistrarAction::kRemove, ""},
      {"delREG", RegistrarAction::kRemove, ""},
      {"DelReg-/whatever", RegistrarAction::kRemove, "/whatever"},
      {"", RegistrarAction::kNone, ""},
      {"-AddReg", RegistrarAction::kNone, ""},
      {"AddRe-/x", RegistrarAction::kNone, ""},
      {"AddRegX-/x", RegistrarAction::kNone, ""},
      {" AddReg-/x", RegistrarAction::kNone, ""},
      {"AddReg /x", RegistrarAction::kNone, ""},
      {"Del", RegistrarAction::kNone, ""},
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
  EXPECT_EQ(JoinArguments(3, split), "AddReg-/home/u/my apps/tabulon");
  const char* none[] = {"ambrel"};
  EXPECT_EQ(JoinArguments(1, none), "");
  const char* one[] = {"ambrel", "AddReg-/a b/c"};
  EXPECT_EQ(JoinArguments(2, one), "AddReg-/a b/c");
}

}  // namespace
}  // namespace tabulon::registrar
