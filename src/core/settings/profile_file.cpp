/*
 * Splits profile bytes into lines and keeps each line's raw bytes and line end beside its UTF-8
 * text. Lookups and edits work on the text only, and Serialize re-encodes only the lines that were
 * set, copying all others as read. ProfileFile parses the file when it is constructed (and again
 * on Reload) and answers every Get from that cached document. Write instead reads the file again
 * under ProfileLock, applies Set for each entry, replaces the file atomically, and only then swaps
 * in the new document.
 */
#include "core/settings/profile_file.h"

#include "core/fs/atomic_file.h"
#include "core/fs/path_text.h"
#include "core/settings/profile_lock.h"
#include "core/text/gb18030.h"
#include "core/text/number_text.h"
#include "core/text/utf8.h"

namespace tabulon {
namespace {

// Trim is applied to the UTF-8 text, whose multibyte characters use only bytes of 0x80 and above,
// so trimming never splits a character.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Only A to Z are folded, so "SETTING" equals "Setting", but non-ASCII letters must match byte for
// byte.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// "[Name]" → Name; nullopt for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  std::size_t close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(t.substr(1, close - 1));
}

// "key=value" → key; nullopt for lines without "=".
std::optional<std::string_view> KeyName(std::string_view line) {
  // The line itself is not trimmed; only the part before the first "=" is, so " je = 2" gives
  // "je".
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, eq));
}

}  // namespace

ProfileDocument ProfileDocument::Parse(std::string_view bytes) {
  ProfileDocument doc;
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // The mark is removed before the lines are split, and Serialize restores it when utf8_ is set.
  if (bytes.substr(0, kBom.size()) == kBom) {
    doc.utf8_ = true;
    bytes.remove_prefix(kBom.size());
  }
  std::size_t start = 0;
  while (start < bytes.size()) {
    // CR LF counts as one line end, and a lone CR or LF counts as one too, so "a\r\rb" gives the
    // lines "a", "" and "b". A final line end does not add an empty line.
    std::size_t end = bytes.find_first_of("\r\n", start);
    Line line;
    line.bytes = std::string(bytes.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) {
      start = bytes.size();
    } else {
      const std::size_t endLength = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
      line.end = std::string(bytes.substr(end, endLength));
      start = end + endLength;
    }
    // The raw bytes stay untouched for Serialize; only the text is decoded.
    line.text = doc.utf8_ ? ValidUtf8(line.bytes) : Gb18030ToUtf8(line.bytes);
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

std::optional<std::size_t> ProfileDocument::FindLine(std::string_view section,
                                                     std::string_view key) const {
  bool inSection = false;
  // Lines before the first header belong to no section. A later header with the same name turns
  // matching on again, so the first matching key in any such section wins.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i].text;
    if (auto name = SectionName(line)) {
      inSection = EqualsNoCase(*name, section);
      continue;
    }
    if (!inSection) continue;
    if (auto k = KeyName(line); k && EqualsNoCase(*k, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileDocument::Find(std::string_view section,
                                                 std::string_view key) const {
  auto i = FindLine(section, key);
  if (!i) return std::nullopt;
  const std::string& line = lines_[*i].text;
  // FindLine returns only lines that contain "=". For example, `mj = "4" ` gives 4, while a lone
  // `"` is kept because both ends must be quotes.
  std::string_view value = Trim(std::string_view(line).substr(line.find('=') + 1));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

void ProfileDocument::Set(std::string_view section, std::string_view key,
                          std::string_view value) {
  Line newLine;
  newLine.text = std::string(key) + '=' + std::string(value);
  // A line break in a value would start lines of its own (a pasted "[Setting]"
  // and keys that win at the next start).
  for (char& c : newLine.text)
    if (c == '\r' || c == '\n') c = ' ';
  newLine.set = true;
  newLine.end = "\r\n";
  // A replaced line keeps the old line's end, but a last line that had none gains CR LF.
  if (auto i = FindLine(section, key)) {
    if (!lines_[*i].end.empty()) newLine.end = lines_[*i].end;
    lines_[*i] = std::move(newLine);
    return;
  }
  bool inSection = false;
  std::optional<std::size_t> insertAt;  // after the first such section's last non-blank line
  // The scan stops at the next header after the first matching section, so no key is inserted into
  // later duplicates. insertAt moves past each non-blank line, which leaves trailing blank lines
  // before the next section. In "[Setting]", "a=1", "", "[Other]" the key lands at index 2, right
  // after a=1; a section with only its header takes the key on the line after the header.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (auto name = SectionName(lines_[i].text)) {
      if (inSection) break;
      inSection = EqualsNoCase(*name, section);
      if (inSection) insertAt = i + 1;
      continue;
    }
    if (inSection && !Trim(lines_[i].text).empty()) insertAt = i + 1;
  }
  if (insertAt) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insertAt), std::move(newLine));
    return;
  }
  // When no section of that name exists, the header and the key go at the end, and Serialize gives
  // the former last line a CR LF if it had none.
  Line header;
  header.text.reserve(section.size() + 2);
  header.text += '[';
  header.text += section;
  header.text += ']';
  for (char& c : header.text)
    if (c == '\r' || c == '\n') c = ' ';
  header.set = true;
  header.end = "\r\n";
  lines_.push_back(std::move(header));
  lines_.push_back(std::move(newLine));
}

std::string ProfileDocument::Serialize() const {
  std::string out;
  if (utf8_) out = "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    // Set lines have empty bytes, so they are encoded from their text, while every other line,
    // comments included, is copied as read.
    if (line.set) out += utf8_ ? line.text : Utf8ToGb18030(line.text);
    else out += line.bytes;
    // A last line without a line end gets one when lines follow it.
    out += line.end.empty() && i + 1 < lines_.size() ? std::string_view("\r\n")
                                                       : std::string_view(line.end);
  }
  return out;
}

// The file is read at once, so the Get calls work without an explicit Reload.
ProfileFile::ProfileFile(std::filesystem::path path) : path_(std::move(path)) { Reload(); }

void ProfileFile::Reload() {
  // Missing or unreadable: every key reads as its default.
  ReadResult read = ReadWholeFile(path_, kMaxFileBytes);
  doc_ = ProfileDocument::Parse(read ? read.value() : std::string());
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  auto v = doc_.Find(section, key);
  // The default value passes through the same 259-character cap as stored text.
  return FirstUtf8Chars(v ? std::string_view(*v) : defaultValue, kMaxTextChars);
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  auto v = doc_.Find(section, key);
  // Find tells an empty value apart from a missing key, but here both give the default.
  if (!v || v->empty()) return defaultValue;
  return ParseInt(*v);
}

Status ProfileFile::Write(std::string_view section, const ProfileEntries& entries) {
  // The lock lasts until return, which covers the read, the edits and the atomic replace. When no
  // lock file could be opened, timedOut is false and the write goes on unlocked.
  ProfileLock lock(path_, kLockWaitMilliseconds);
  if (lock.timedOut())
    return Status::Error(PathText(path_) + ": 另一个程序正在使用此文件，无法保存设置");
  // Only a missing file starts empty: one that cannot be read is not replaced by
  // a file of the few keys written here.
  ReadResult read = ReadWholeFile(path_, kMaxFileBytes);
  if (!read && !read.missing()) return Status::Error(read.error().message);
  // Reading again under the lock picks up keys that other programs wrote since Reload, so only the
  // given entries change.
  ProfileDocument doc = ProfileDocument::Parse(read ? read.value() : std::string());
  // The entries are applied in order, so a key that appears twice ends with its last value.
  for (const auto& [key, value] : entries) doc.Set(section, key, value);
  Status s = WriteFileAtomically(path_, doc.Serialize());
  // The cached document changes only on success, so after a failed Write the Get calls answer as
  // before.
  if (s) doc_ = std::move(doc);
  return s;
}

Status ProfileFile::WriteString(std::string_view section, std::string_view key,
                                std::string_view value) {
  return Write(section, {{std::string(key), std::string(value)}});
}

}  // namespace tabulon
