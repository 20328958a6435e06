#include "core/browse/user_places.h"

#include <algorithm>

namespace tabulon {
namespace {

// Example: "/a//" becomes "/a", while "/" stays "/".
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX sequences become bytes; a malformed one stays as it is. False for a NUL
// byte, raw or encoded: no path holds one.
bool PercentDecode(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' needs two characters after it, so a trailing "%4" or a "%zz" is copied literally.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]);
      const int lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        const char byte = static_cast<char>(hi * 16 + lo);
        if (byte == '\0') return false;
        out.push_back(byte);
        i += 2;
        continue;
      }
    }
    if (text[i] == '\0') return false;
    out.push_back(text[i]);
  }
  return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // CRLF text gives the same lines as LF text, and text ending in a newline gives no empty last
    // line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

}  // namespace

std::string UserDirFromConfig(std::string_view text, std::string_view name,
                              std::string_view home) {
  // Example: name "PICTURES" gives the key XDG_PICTURES_DIR.
  const std::string key = "XDG_" + std::string(name) + "_DIR";
  std::string found;
  for (std::string_view line : Lines(text)) {
    line = SkipBlanks(line);
    if (line.substr(0, key.size()) != key) continue;
    line = SkipBlanks(line.substr(key.size()));
    // A longer key such as XDG_PICTURES_DIRS fails here, because '=' must follow the key.
    if (line.empty() || line.front() != '=') continue;
    line = SkipBlanks(line.substr(1));
    if (line.empty() || line.front() != '"') continue;
    line.remove_prefix(1);
    std::string value;
    if (line.substr(0, 5) == "$HOME") {
      line.remove_prefix(5);
      // "$HOME" is expanded only when '/' or the closing quote follows it: "$HOME/Pictures" with
      // home "/home/u" gives "/home/u/Pictures", while "$HOMEX" is rejected.
      if (!line.empty() && line.front() != '/' && line.front() != '"') continue;
      value = std::string(home);
    } else if (line.empty() || line.front() != '/') {
      continue;
    }
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') {
        closed = true;
        break;
      }
      // A backslash escapes the next character, so \" stays inside the value.
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      value.push_back(line[i]);
    }
    // A value with no closing quote, or with an escaped NUL, drops the line.
    if (!closed || value.find('\0') != std::string::npos) continue;
    found = WithoutTrailingSlashes(value);  // the last assignment wins, as in a shell
  }
  return found;
}

std::vector<Bookmark> ParseGtkBookmarks(std::string_view text) {
  std::vector<Bookmark> bookmarks;
  constexpr std::string_view kScheme = "file://";
  for (std::string_view line : Lines(text)) {
    if (line.substr(0, kScheme.size()) != kScheme) continue;
    line.remove_prefix(kScheme.size());
    // The address is percent-encoded, so its first space starts the label.
    const std::size_t blank = line.find(' ');
    std::string_view address = line.substr(0, blank);
    std::string_view label = blank == std::string_view::npos ? std::string_view()
                                                              : line.substr(blank + 1);
    const std::size_t slash = address.find('/');
    if (slash == std::string_view::npos) continue;
    const std::string_view host = address.substr(0, slash);
    if (!host.empty() && host != "localhost") continue;
    Bookmark bookmark;
    if (!PercentDecode(address.substr(slash), bookmark.path)) continue;
    bookmark.path = WithoutTrailingSlashes(bookmark.path);
    bookmark.label = std::string(label);
    bookmarks.push_back(std::move(bookmark));
  }
  return bookmarks;
}

}  // namespace tabulon
