#pragma once
// A private-profile (INI) file such as Config.dat: GB18030 text with CR LF lines,
// sections "[Name]" and lines "key=value". Section and key names match without
// regard to ASCII letter case. Writing changes one line in place (or adds it) and
// keeps every other line, comment and order.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/status.h"

namespace tabulon {

// The parsed lines of a profile, in UTF-8.
class ProfileDocument {
 public:
  static ProfileDocument Parse(std::string_view utf8);

  // The value after the first "=", blanks around it trimmed and one pair of
  // enclosing double quotes removed; nullopt when the section or key is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Replaces the key's line or adds it at the end of its section, creating the
  // section at the end of the document when it is missing.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  // UTF-8 text with CR LF after every line.
  std::string Serialize() const;

 private:
  std::vector<std::string> lines_;
};

using ProfileEntries = std::vector<std::pair<std::string, std::string>>;

class ProfileFile {
 public:
  // Text reads come back with at most this many characters.
  static constexpr std::size_t kMaxTextChars = 259;

  explicit ProfileFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }

  // Reads the file again; a missing or unreadable file reads as empty.
  void Reload();

  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view defaultValue) const;
  // Missing key or empty value: the default; else the leading integer (0 when none).
  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

  // Writes the entries into the section: under an advisory lock the file is read
  // again, changed and replaced atomically, so two programs writing different
  // keys at the same moment keep each other's keys. On failure the file is
  // unchanged and the status says why.
  Status Write(std::string_view section, const ProfileEntries& entries);
  Status WriteString(std::string_view section, std::string_view key, std::string_view value);

 private:
  std::filesystem::path path_;
  ProfileDocument doc_;
};

}  // namespace tabulon
