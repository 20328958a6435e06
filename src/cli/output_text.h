#pragma once
// Texts for machine-readable output: paths that need not be UTF-8, numbers that
// do not depend on the locale.

#include <string>
#include <string_view>

namespace tabulon::cli {

// For one TSV field: valid UTF-8 passes; a backslash, tab, CR and LF become \\,
// \t, \r, \n; the bytes of every other control character (C0, DEL, C1) and
// every byte that is not part of valid UTF-8 become \xHH.
std::string EscapeTsvField(std::string_view bytes);

// A JSON string literal with its quotes. Bytes that are not valid UTF-8 become
// the lone surrogates U+DC80..U+DCFF (as Python's "surrogateescape" does), so
// os.fsencode(json.loads(...)) gives the original bytes back.
std::string JsonString(std::string_view bytes);

// Shortest text that reads back as the same double ("null" in JSON when not finite).
std::string ShortestNumber(double value);

}  // namespace tabulon::cli
