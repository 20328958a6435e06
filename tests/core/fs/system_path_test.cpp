// The Windows version of Tabulon hands every path to the system through
// SystemPath: long ones in the extended form, the others as they are.
#include "core/fs/system_path_windows.h"
#include "core/text/wide_text_windows.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace tabulon {
namespace {

struct SystemPathCase {
  const char* what;
  std::wstring path;
  std::wstring expected;
};

std::wstring CurrentFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD length = ::GetCurrentDirectoryW(MAX_PATH + 1, buffer);
  return std::wstring(buffer, length);
}

TEST(SystemPathTest, LongPathsTakeTheExtendedForm) {
  const std::wstring name(120, L'\u8ba2');  // 订 (order), 120 times
  const std::wstring deep = name + L"\\" + name + L"\\\u7167\u7247.jpg";  // ...\照片.jpg
  std::wstring current = CurrentFolder();
  if (current.back() != L'\\') current += L'\\';
  const SystemPathCase cases[] = {
      {"short drive path", L"C:\\orders\\a.jpg", L"C:\\orders\\a.jpg"},
      {"short relative path", L"a\\..\\b.jpg", L"a\\..\\b.jpg"},
      {"short share path", L"\\\\server\\orders\\a.jpg", L"\\\\server\\orders\\a.jpg"},
      {"long drive path", L"C:\\" + deep, L"\\\\?\\C:\\" + deep},
      {"long path, forward slashes and dots", L"C:/x/./y/../" + name + L"/" + name + L"/a.jpg",
       L"\\\\?\\C:\\x\\" + name + L"\\" + name + L"\\a.jpg"},
      // Shorter than the limit once "." and ".." are resolved: the usual form.
      {"long until normalised", L"C:/x/./y/../" + name + L"/" + name,
       L"C:\\x\\" + name + L"\\" + name},
      {"long share path", L"\\\\server\\orders\\" + deep, L"\\\\?\\UNC\\server\\orders\\" + deep},
      {"long share path, forward slashes", L"//server/orders/" + name + L"/" + name,
       L"\\\\?\\UNC\\server\\orders\\" + name + L"\\" + name},
      {"already extended", L"\\\\?\\C:\\" + deep, L"\\\\?\\C:\\" + deep},
      {"already extended share", L"\\\\?\\UNC\\server\\orders\\" + deep,
       L"\\\\?\\UNC\\server\\orders\\" + deep},
      {"long relative path", deep, L"\\\\?\\" + current + deep},
  };
  ASSERT_GE(current.size(), 3u);
  ASSERT_EQ(current[1], L':');  // the tests run from a drive folder
  for (const SystemPathCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8FromWide(SystemPath(c.path)), Utf8FromWide(c.expected));
  }
  // The UTF-8 text of the core reaches the same form.
  std::string text = "C:";
  for (int i = 0; i < 250; ++i) text += "\\\xE8\xAE\xA2";  // \订
  EXPECT_EQ(Utf8FromWide(SystemPathFromText(text)), "\\\\?\\" + text);
}

}  // namespace
}  // namespace tabulon
