/*
 * Writes and deletes the folder context-menu entry in the registry under a given root. RunAmbrel
 * parses the parameter and either calls AddShellEntry, which sets the caption on the shell key and
 * the quoted command on its command subkey, or calls DeleteKeyTree, which removes the shell key
 * with everything below it. CommandLineTail and UnquotedParameter turn a raw command line into
 * that parameter text.
 */
#include "registrar/registry_windows.h"

#include "core/text/wide_text_windows.h"
#include "registrar/command_line.h"
#include "registrar/folder_action.h"

namespace tabulon::registrar {

namespace {

// Failures are ignored, and the key is closed only when it was opened. The size passed includes
// the terminating zero; for example L"ab" takes (2 + 1) * 2 = 6 bytes.
void SetDefaultValue(HKEY root, const wchar_t* path, const std::wstring& value) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  // The length counts the terminating zero.
  const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
  ::RegCloseKey(key);
}

}  // namespace

// Example: C:\t.exe gives "C:\t.exe" "%1", so blanks in either the program or the folder path
// survive.
std::wstring BuildShellCommand(std::wstring_view program) {
  std::wstring command = L"\"";
  command += program;
  command += L"\" \"%1\"";
  return command;
}

void AddShellEntry(HKEY root, std::wstring_view program) {
  SetDefaultValue(root, kShellKey, WideFromUtf8(kCaption));
  SetDefaultValue(root, kCommandKey, BuildShellCommand(program));
}

bool DeleteKeyTree(HKEY root, std::wstring path, std::ostream& out) {
  // A key without subkeys goes at once; otherwise each subkey tree is deleted before the key
  // itself.
  if (::RegDeleteKeyW(root, path.c_str()) == ERROR_SUCCESS) return true;
  HKEY key = nullptr;
  const LONG opened = ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key);
  if (opened != ERROR_SUCCESS) {
    if (opened == ERROR_FILE_NOT_FOUND) {
      out << "Key not found.\n";
      return true;
    }
    out << "Error opening key.\n";
    return false;
  }
  if (path.empty() || path.back() != L'\\') path += L'\\';
  const std::size_t base = path.size();
  // Each removed subkey makes the next one index 0.
  for (;;) {
    wchar_t name[260];
    DWORD length = 260;
    // Ends when enumeration fails, which includes running out of subkeys, or when a subkey cannot
    // be deleted.
    if (::RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    path.resize(base);
    path.append(name, length);
    if (!DeleteKeyTree(root, path, out)) break;
  }
  // Drops the backslash added above, so the path names the key itself again.
  path.resize(base - 1);
  ::RegCloseKey(key);
  return ::RegDeleteKeyW(root, path.c_str()) == ERROR_SUCCESS;
}

// Example: "C:\a b\t.exe"  AddReg-x gives AddReg-x; an unquoted name ends at the first blank or
// control character.
std::wstring_view CommandLineTail(std::wstring_view line) {
  std::size_t i = 0;
  if (i < line.size() && line[i] == L'"') {
    // A quoted program name ends at the next quote.
    ++i;
    while (i < line.size() && line[i] != L'"') ++i;
    if (i < line.size()) ++i;
  } else {
    while (i < line.size() && line[i] > L' ') ++i;
  }
  while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
  return line.substr(i);
}

std::wstring_view UnquotedParameter(std::wstring_view tail) {
  while (!tail.empty() && (tail.back() == L' ' || tail.back() == L'\t')) tail.remove_suffix(1);
  // Only one outer pair with no quote inside comes off: "AddReg-C:\a b" loses its quotes, while
  // "a" "b" stays whole.
  if (tail.size() >= 2 && tail.front() == L'"' && tail.back() == L'"' &&
      tail.substr(1, tail.size() - 2).find(L'"') == std::wstring_view::npos)
    return tail.substr(1, tail.size() - 2);
  return tail;
}

int RunAmbrel(std::wstring_view parameter, HKEY root, std::ostream& out) {
  // The split happens on UTF-8: "-" is the same byte there.
  const RegistrarCommand command = ParseRegistrarCommand(Utf8FromWide(parameter));
  // Any other action leaves the registry untouched.
  if (command.action == RegistrarAction::Add) {
    AddShellEntry(root, WideFromUtf8(command.path));
  } else if (command.action == RegistrarAction::Remove) {
    DeleteKeyTree(root, kShellKey, out);
  }
  return 0;
}

}  // namespace tabulon::registrar
