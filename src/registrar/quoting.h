#pragma once
// One program path, several quoting rules: each place that turns the path into
// a command line has its own escaping, and each is tested on its own.

#include <string>
#include <string_view>

namespace tabulon::registrar {

// An argument of a desktop entry's Exec= command: in double quotes, with
// '"', '`', '$' and '\' escaped by a backslash and '%' doubled. The result
// still needs EscapeKeyFileValue before it is written into the file.
std::string QuoteExecArgument(std::string_view text);

// The string escaping of key files (desktop entries, Nemo actions): every
// backslash doubled; tab, newline and carriage return as \t \n \r; a leading
// blank as \s.
std::string EscapeKeyFileValue(std::string_view text);

// A POSIX shell word: single quotes, each ' written as '\''.
std::string QuoteForShell(std::string_view text);

// A Thunar custom-action command word: quoted for sh, then '%' doubled
// because Thunar expands its own % codes before it hands the text to sh -c.
std::string QuoteForThunarCommand(std::string_view text);

// Character data of an XML element: & < > " ' as entities.
std::string EscapeXmlText(std::string_view text);

// True when text is well-formed UTF-8 without control characters: what a path
// must be to go into desktop entries and XML unchanged.
bool IsPlainUtf8(std::string_view text);

}  // namespace tabulon::registrar
