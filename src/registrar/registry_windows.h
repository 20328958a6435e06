#pragma once
// The Windows version of ambrel: the folder context-menu entry in the registry.
//   HKEY_CLASSES_ROOT\Directory\shell\tabulon          (default) = caption
//   HKEY_CLASSES_ROOT\Directory\shell\tabulon\command  (default) = "<program>" "%1"

#include <windows.h>

#include <ostream>
#include <string>
#include <string_view>

namespace tabulon::registrar {

inline constexpr wchar_t kShellKey[] = L"Directory\\shell\\tabulon";
inline constexpr wchar_t kCommandKey[] = L"Directory\\shell\\tabulon\\command";

// A double quote, the path, a double quote, a blank, "%1" in double quotes.
std::wstring BuildShellCommand(std::wstring_view program);

// Creates (or opens) both keys under root and sets their default values. Failures
// are not reported: a key that cannot be created keeps no value.
void AddShellEntry(HKEY root, std::wstring_view program);

// Deletes root\path with every key below it. A missing key writes "Key not found.\n"
// to out and counts as done; a key that cannot be opened otherwise writes
// "Error opening key.\n" and fails.
bool DeleteKeyTree(HKEY root, std::wstring path, std::ostream& out);

// The command-line text after the program name and the blanks after it, split the
// way the C run-time of a graphical program does.
std::wstring_view CommandLineTail(std::wstring_view command_line);

// The parameter in that tail: without the one pair of quotes around it that a
// caller adds when the path holds blanks ("AddReg-C:\Program Files\…"), as the
// settings dialog's process start and the installer do; as it is otherwise.
std::wstring_view UnquotedParameter(std::wstring_view tail);

// The whole program on the parameter text; always returns 0.
int RunAmbrel(std::wstring_view parameter, HKEY root, std::ostream& out);

}  // namespace tabulon::registrar
