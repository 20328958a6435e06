/*
 * Converts between UTF-8 and UTF-16 with the Windows API in two passes: a first call without a
 * buffer returns the needed count, and a second fills a string of exactly that size.
 */
#include "core/text/wide_text_windows.h"

#include <windows.h>

#include <climits>

namespace tabulon {

std::wstring WideFromUtf8(std::string_view text) {
  // Empty input, text longer than the int length the API takes, or a failed size query all give an
  // empty result.
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int count = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (count <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), count);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int count =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return {};
  std::string bytes(static_cast<std::size_t>(count), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), count, nullptr, nullptr);
  return bytes;
}

}  // namespace tabulon
