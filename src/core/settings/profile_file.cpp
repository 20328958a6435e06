#include "core/settings/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/text/atomic_file.h"
#include "core/text/gb18030.h"
#include "core/text/number_text.h"

namespace tabulon {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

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
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, eq));
}

// Cuts a UTF-8 text after maxChars code points.
std::string CutChars(std::string_view s, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == maxChars) return std::string(s.substr(0, i));
      ++chars;
    }
  }
  return std::string(s);
}

}  // namespace

ProfileDocument ProfileDocument::Parse(std::string_view utf8) {
  ProfileDocument doc;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t lf = utf8.find('\n', start);
    std::size_t end = lf == std::string_view::npos ? utf8.size() : lf;
    std::string_view line = utf8.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    doc.lines_.emplace_back(line);
    start = lf == std::string_view::npos ? utf8.size() : lf + 1;
  }
  return doc;
}

std::optional<std::string> ProfileDocument::Find(std::string_view section,
                                                 std::string_view key) const {
  bool inSection = false;
  for (const std::string& line : lines_) {
    if (auto name = SectionName(line)) {
      inSection = EqualsNoCase(*name, section);
      continue;
    }
    if (!inSection) continue;
    auto k = KeyName(line);
    if (!k || !EqualsNoCase(*k, key)) continue;
    std::string_view value = Trim(std::string_view(line).substr(line.find('=') + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return std::nullopt;
}

void ProfileDocument::Set(std::string_view section, std::string_view key,
                          std::string_view value) {
  std::string newLine(key);
  newLine += '=';
  newLine += value;
  bool inSection = false;
  std::optional<std::size_t> insertAt;  // after the section's last non-blank line
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (auto name = SectionName(lines_[i])) {
      if (inSection) break;
      inSection = EqualsNoCase(*name, section);
      if (inSection) insertAt = i + 1;
      continue;
    }
    if (!inSection) continue;
    if (auto k = KeyName(lines_[i]); k && EqualsNoCase(*k, key)) {
      lines_[i] = newLine;
      return;
    }
    if (!Trim(lines_[i]).empty()) insertAt = i + 1;
  }
  if (insertAt) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insertAt), newLine);
    return;
  }
  std::string header(1, '[');
  header += section;
  header += ']';
  lines_.push_back(std::move(header));
  lines_.push_back(newLine);
}

std::string ProfileDocument::Serialize() const {
  std::string out;
  for (const std::string& line : lines_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

ProfileFile::ProfileFile(std::filesystem::path path) : path_(std::move(path)) { Reload(); }

void ProfileFile::Reload() {
  std::string bytes;
  if (!ReadWholeFile(path_, bytes)) bytes.clear();
  doc_ = ProfileDocument::Parse(Gb18030ToUtf8(bytes));
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  auto v = doc_.Find(section, key);
  return CutChars(v ? std::string_view(*v) : defaultValue, kMaxTextChars);
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  auto v = doc_.Find(section, key);
  if (!v || v->empty()) return defaultValue;
  return ParseInt(*v);
}

namespace {

// An advisory lock on a file beside the profile (the profile itself is replaced by
// rename, so its own inode cannot carry the lock). Without a lock file (read-only
// folder) the write goes on unlocked and fails on its own.
class ProfileLock {
 public:
  explicit ProfileLock(const std::filesystem::path& profile) {
    std::string name = profile.filename().string();
    name.insert(0, 1, '.');
    name += ".lock";
    std::filesystem::path lockPath = profile.parent_path() / name;
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace

Status ProfileFile::Write(std::string_view section, const ProfileEntries& entries) {
  ProfileLock lock(path_);
  std::string bytes;
  if (!ReadWholeFile(path_, bytes)) bytes.clear();
  ProfileDocument doc = ProfileDocument::Parse(Gb18030ToUtf8(bytes));
  for (const auto& [key, value] : entries) doc.Set(section, key, value);
  Status s = WriteFileAtomically(path_, Utf8ToGb18030(doc.Serialize()));
  if (s) doc_ = std::move(doc);
  return s;
}

Status ProfileFile::WriteString(std::string_view section, std::string_view key,
                                std::string_view value) {
  return Write(section, {{std::string(key), std::string(value)}});
}

}  // namespace tabulon
