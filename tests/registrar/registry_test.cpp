// The Windows version of ambrel: the registry entries it writes and removes, under
// a scratch key of the current user standing in for HKEY_CLASSES_ROOT.
#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/text/wide_text_windows.h"
#include "registrar/registry_windows.h"

namespace tabulon::registrar {
namespace {

// Each test gets its own key under the current user, named with the process id, and TearDown
// deletes the whole tree. root_ is passed to RunAmbrel, so kShellKey and kCommandKey are read
// relative to it.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    name_ = L"Software\\TabulonRegistryTest" + std::to_wstring(::GetCurrentProcessId());
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &root_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    ::RegCloseKey(root_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
  }

  bool Exists(const wchar_t* path) const {
    HKEY key = nullptr;
    // Any failure to open counts as absent, and a key that does open is closed again at once.
    if (::RegOpenKeyExW(root_, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
  }

  // The default value's text and type; the byte count includes the zero.
  std::wstring DefaultValue(const wchar_t* path, DWORD& type, DWORD& bytes) const {
    wchar_t buffer[1024] = {};
    // bytes goes in as the buffer size, 2048 for 1024 wide characters, and comes back as the bytes
    // stored. RRF_NOEXPAND keeps an expandable string unexpanded, so its real type can be checked.
    bytes = sizeof buffer;
    type = 0;
    if (::RegGetValueW(root_, path, nullptr, RRF_RT_ANY | RRF_NOEXPAND, &type, buffer, &bytes) !=
        ERROR_SUCCESS)
      return L"<missing>";
    return buffer;
  }

  std::wstring name_;
  HKEY root_ = nullptr;
};

TEST_F(RegistryTest, AddWritesCaptionAndQuotedCommand) {
  // The path has non-ASCII characters, so the written value must keep its wide characters.
  const std::wstring program = L"D:\\\u5de5\u5177\\Tabulon.exe";
  std::ostringstream out;
  EXPECT_EQ(RunAmbrel(L"AddReg-" + program, root_, out), 0);
  EXPECT_EQ(out.str(), "");
  DWORD type = 0, bytes = 0;
  const std::wstring caption = DefaultValue(kShellKey, type, bytes);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(caption, L"\u7528Orvane\u5c3a\u5bf8\u7edf\u8ba1\u5de5\u5177\u626b\u63cf...");
  // The terminator is counted exactly once: n characters take (n + 1) * 2 bytes.
  EXPECT_EQ(bytes, (caption.size() + 1) * sizeof(wchar_t));
  const std::wstring command = DefaultValue(kCommandKey, type, bytes);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // The program and %1 are each quoted, so paths with blanks arrive as single arguments.
  EXPECT_EQ(command, L"\"D:\\\u5de5\u5177\\Tabulon.exe\" \"%1\"");
  EXPECT_EQ(bytes, (command.size() + 1) * sizeof(wchar_t));
}

TEST_F(RegistryTest, CommandLineCases) {
  struct Case {
    const wchar_t* parameter;
    const wchar_t* command;  // nullptr: nothing written
  };
  const Case cases[] = {
      {L"AddReg-C:\\a-b\\Tabulon.exe", L"\"C:\\a-b\\Tabulon.exe\" \"%1\""},
      {L"addreg-C:\\x.exe", L"\"C:\\x.exe\" \"%1\""},
      {L"ADDREG-C:\\x.exe", L"\"C:\\x.exe\" \"%1\""},
      {L"AddReg", L"\"\" \"%1\""},
      {L"AddRe-C:\\x.exe", nullptr},
      {L"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Utf8FromWide(c.parameter));
    std::ostringstream out;
    ::RegDeleteTreeW(root_, L"Directory");
    RunAmbrel(c.parameter, root_, out);
    DWORD type = 0, bytes = 0;
    if (c.command) {
      EXPECT_EQ(DefaultValue(kCommandKey, type, bytes), c.command);
    } else {
      EXPECT_FALSE(Exists(kShellKey));
    }
    // Every case, written or refused, prints nothing.
    EXPECT_EQ(out.str(), "");
  }
}

TEST_F(RegistryTest, DeleteRemovesExtraSubkeysAndASecondDeleteFindsNothing) {
  std::ostringstream out;
  RunAmbrel(L"AddReg-C:\\Tabulon.exe", root_, out);
  // Keys made by hand below ours go too, however deep.
  for (const wchar_t* extra : {L"Directory\\shell\\tabulon\\extra\\deeper",
                               L"Directory\\shell\\tabulon\\command\\more",
                               L"Directory\\shell\\tabulon\\another"}) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(root_, extra, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
  }
  // The removal is done in lowercase on purpose, and the three hand-made subkeys must go with it.
  RunAmbrel(L"delreg", root_, out);
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(Exists(kShellKey));
  // Only the tabulon subtree is removed, and its parent Directory\shell stays.
  EXPECT_TRUE(Exists(L"Directory\\shell"));  // only ours is removed
  RunAmbrel(L"DelReg", root_, out);
  // The second removal finds nothing and reports it on out.
  EXPECT_EQ(out.str(), "Key not found.\n");
}

TEST(RegistryCommandLine, TailSkipsTheProgramNameTheWayTheRunTimeDoes) {
  struct Case {
    const wchar_t* line;
    const wchar_t* tail;
  };
  // A quoted program name ends at its closing quote even without a blank after it. An unquoted one
  // ends at the first blank. Blanks after the name are skipped, and an unterminated quote consumes
  // the whole line.
  const Case cases[] = {
      {L"ambrel.exe DelReg", L"DelReg"},
      {L"\"C:\\Program Files\\T\\ambrel.exe\"   AddReg-C:\\a b\\Tabulon.exe",
       L"AddReg-C:\\a b\\Tabulon.exe"},
      {L"\"C:\\x y\\ambrel.exe\"DelReg", L"DelReg"},
      {L"ambrel.exe", L""},
      {L"", L""},
      {L"\"unterminated", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::wstring(CommandLineTail(c.line)), c.tail);
}

// A path with blanks comes quoted from Qt's process start and from the installer.
TEST(RegistryCommandLine, OnePairOfQuotesAroundTheParameterGoes) {
  struct Case {
    const wchar_t* tail;
    const wchar_t* parameter;
  };
  // The quotes are dropped only when the tail, apart from trailing blanks, is a single quoted
  // text. Two quoted pieces or a lone quote stay as they are.
  const Case cases[] = {
      {L"\"AddReg-C:\\Program Files\\Tabulon\\bin\\tabulon.exe\"",
       L"AddReg-C:\\Program Files\\Tabulon\\bin\\tabulon.exe"},
      {L"\"DelReg\" ", L"DelReg"},
      {L"AddReg-C:\\a b\\Tabulon.exe", L"AddReg-C:\\a b\\Tabulon.exe"},
      {L"\"AddReg-C:\\a\" \"b\"", L"\"AddReg-C:\\a\" \"b\""},  // not one quoted text
      {L"\"", L"\""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::wstring(UnquotedParameter(c.tail)), c.parameter);
}

}  // namespace
}  // namespace tabulon::registrar
