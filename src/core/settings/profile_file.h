#pragma once
// A private-profile (INI) file such as Config.dat: GB18030 text with CR LF lines,
// sections "[Name]" and lines "key=value". Section and key names match without
// regard to ASCII letter case. Writing changes one line in place (or adds it) and
// keeps every other line, comment and order byte for byte. A file that starts with
// a UTF-8 byte order mark is UTF-8; lines may also end in LF or CR alone.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/status.h"

namespace tabulon {

// The lines of a profile: their bytes as read, and their text in UTF-8.
class ProfileDocument {
 public:
  // The bytes of a file (GB18030, or UTF-8 after a byte order mark).
  static ProfileDocument Parse(std::string_view bytes);

  // The value after the first "=", blanks around it trimmed and one pair of
  // enclosing double quotes removed; nullopt when the section or key is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Replaces the line Find reads or adds one at the end of the first section of
  // that name, creating the section at the end of the document when it is
  // missing. A value is one line: CR and LF in it become blanks.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  // The bytes of the file: lines that were not set as read, with their line ends;
  // set lines encoded as the file is (CR LF after new lines).
  std::string Serialize() const;

 private:
  struct Line {
    std::string text;   // UTF-8, for lookups and changes
    std::string bytes;  // as read; empty for set lines
    std::string end;    // "\r\n", "\n", "\r", or none after the last line
    bool set = false;
  };
  std::optional<std::size_t> FindLine(std::string_view section, std::string_view key) const;

  bool utf8_ = false;  // started with a UTF-8 byte order mark (kept on writing)
  std::vector<Line> lines_;
};

using ProfileEntries = std::vector<std::pair<std::string, std::string>>;

class ProfileFile {
 public:
  // A settings file is a few kilobytes: a larger one (a sparse file of
  // gigabytes) is unreadable, reads as empty and is never written back.
  static constexpr std::uint64_t kMaxFileBytes = 1u << 20;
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

  // How long a write waits for another program's lock on the file.
  static constexpr int kLockWaitMilliseconds = 1500;

  // Writes the entries into the section: under an advisory lock the file is read
  // again, changed and replaced atomically, so two programs writing different
  // keys at the same moment keep each other's keys. On failure (the file exists
  // but cannot be read, the lock is not free within kLockWaitMilliseconds, the
  // file cannot be written) the file is unchanged and the status says why.
  Status Write(std::string_view section, const ProfileEntries& entries);
  Status WriteString(std::string_view section, std::string_view key, std::string_view value);

 private:
  std::filesystem::path path_;
  ProfileDocument doc_;
};

}  // namespace tabulon
