/*
 * Reads, parses, writes and copies the customer list file. Reading goes through ReadLimited, which
 * stops at the size cap. ParseCustomerList then pairs the lines into records and decodes them from
 * GB18030, keeping each raw line. FormatCustomerList writes each field back as its kept bytes when
 * set, otherwise as its text encoded to GB18030, ending each field with CR LF. CopyCustomerFile
 * checks the source's bytes before anything is written, and every write replaces the target
 * atomically.
 */
#include "core/customers/customer_file.h"

#include <cerrno>
#include <cmath>
#include <system_error>

#include "core/fs/atomic_file.h"
#include "core/fs/path_text.h"
#include "core/fs/regular_file.h"
#include "core/text/gb18030.h"
#include "core/text/number_text.h"

namespace tabulon {

namespace {

Status Failure(const std::filesystem::path& path, const std::string& reason) {
  return Status::Error(PathText(path) + ": " + reason);
}

std::string TooLargeText() {
  return "大于 " + std::to_string(kMaxCustomerFileBytes >> 20) + " MB，不是客户列表文件";
}

enum class ReadOutcome { Read, Missing, Failed, TooLarge };

// Reads the file's bytes, stopping one byte past the limit: the size fstat
// reports is not trusted (it changes under us, or is 0 for a device).
ReadOutcome ReadLimited(const std::filesystem::path& path, std::string& bytes, Status& status) {
  bytes.clear();
  RegularFile file;
  if (!file.Open(path)) {
    const int error = file.error();
    // An EINVAL from Open is shown as "not a regular file"; any other error shows as its system
    // text.
    status = Failure(path, error == EINVAL ? std::string("不是普通文件") : ErrnoText(error));
    // Only ENOENT counts as missing, which LoadCustomerFile turns into an empty list;
    // CopyCustomerFile treats it as a read failure.
    return error == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
  }
  char buffer[65536];
  for (;;) {
    // Each read starts at the offset already collected, so the loop continues where the last chunk
    // ended.
    const long long n = file.ReadSome(bytes.size(), sizeof buffer, buffer);
    if (n < 0) {
      status = Failure(path, ErrnoText(file.error()));
      return ReadOutcome::Failed;
    }
    if (n == 0) break;
    // The check comes before appending: a file of exactly the limit is read whole, but one byte
    // more fails once the chunk that crosses it arrives.
    if (bytes.size() + static_cast<std::size_t>(n) > kMaxCustomerFileBytes) {
      // Clearing means the caller never gets a partial list.
      bytes.clear();
      status = Failure(path, TooLargeText());
      return ReadOutcome::TooLarge;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  status = Status::Ok();
  return ReadOutcome::Read;
}

}  // namespace

std::vector<CustomerRecord> ParseCustomerList(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t lf = bytes.find('\n', start);
    std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view line = bytes.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // A final LF ends the scan, so "a\r\nb\r\n" gives two lines, not three.
    start = lf == std::string_view::npos ? bytes.size() : lf + 1;
  }
  std::vector<CustomerRecord> records;
  records.reserve((lines.size() + 1) / 2);
  // With an odd count the last record keeps an empty price and no priceBytes.
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    CustomerRecord r;
    r.name = Gb18030ToUtf8(lines[i]);
    // The raw line is kept so an unchanged row is written back byte for byte, even when it is not
    // valid GB18030.
    r.nameBytes = std::string(lines[i]);
    if (i + 1 < lines.size()) {
      r.price = Gb18030ToUtf8(lines[i + 1]);
      r.priceBytes = std::string(lines[i + 1]);
    }
    records.push_back(std::move(r));
  }
  return records;
}

namespace {

// A field stays one line: a line feed inside it would shift every later name and
// price by one line, and CRs at its end would be dropped when it is read.
std::string OneLine(std::string field) {
  // From the end: a CR is blanked when only a line end (LF, or the field's end)
  // follows it, directly or after more such CRs.
  bool lineEndFollows = true;
  // For example, "a\rb\r\r" becomes "a\rb  ", and "x\r\ny" becomes "x  y".
  for (auto it = field.rbegin(); it != field.rend(); ++it) {
    if (*it == '\n') {
      *it = ' ';
      lineEndFollows = true;
    } else if (*it == '\r' && lineEndFollows) {
      *it = ' ';
    } else {
      lineEndFollows = false;
    }
  }
  return field;
}

}  // namespace

std::string FormatCustomerList(const std::vector<CustomerRecord>& records) {
  std::string text;
  const auto field = [&text](const std::string& value, const std::optional<std::string>& bytes) {
    // Kept bytes are written as they are, without OneLine.
    text += bytes ? *bytes : Utf8ToGb18030(OneLine(value));
    text += "\r\n";
  };
  for (const CustomerRecord& r : records) {
    field(r.name, r.nameBytes);
    field(r.price, r.priceBytes);
  }
  return text;
}

std::string CustomerNameText(std::string_view typed) {
  std::string name(typed);
  for (char& c : name) {
    const auto b = static_cast<unsigned char>(c);
    // Tab is replaced too; bytes of multi-byte UTF-8 characters are all 0x80 or above and stay.
    if (b < 0x20 || b == 0x7F) c = ' ';
  }
  return name;
}

std::string CustomerPriceText(std::string_view typed) {
  // Full-width digits from a Chinese input method read as every number box reads them.
  double value = ParseNumber(AsciiNumberText(typed));
  // Infinities and NaN become 0 before formatting, so they store "0.00".
  if (!std::isfinite(value)) value = 0;
  return FormatFixed(value, 2);
}

Status CheckCustomerListBytes(std::string_view bytes) {
  // The size is checked first, so an oversized text is never scanned byte by byte.
  if (bytes.size() > kMaxCustomerFileBytes) return Status::Error(TooLargeText());
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F)
      return Status::Error("含有二进制内容，不是客户列表文件");
  }
  return Status::Ok();
}

Status LoadCustomerFile(const std::filesystem::path& path, std::vector<CustomerRecord>& records) {
  records.clear();
  std::string bytes;
  Status status;
  switch (ReadLimited(path, bytes, status)) {
    case ReadOutcome::Read: break;
    // The list was cleared on entry, so a missing file gives an empty list.
    case ReadOutcome::Missing: return Status::Ok();
    case ReadOutcome::Failed:
    case ReadOutcome::TooLarge: return status;
  }
  records = ParseCustomerList(bytes);
  return Status::Ok();
}

std::vector<CustomerRecord> ReadCustomerFile(const std::filesystem::path& path) {
  std::vector<CustomerRecord> records;
  if (!LoadCustomerFile(path, records)) records.clear();
  return records;
}

Status WriteCustomerFile(const std::filesystem::path& path, const std::vector<CustomerRecord>& records) {
  return WriteFileAtomically(path, FormatCustomerList(records));
}

CustomerCopyResult CopyCustomerFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  // The error code is ignored: when either path does not exist, equivalent gives false and the
  // copy goes on.
  if (std::filesystem::equivalent(from, to, ec))
    return {CustomerCopyResult::SameFile, Failure(to, "不能复制到文件自身")};
  std::string bytes;
  Status read;
  switch (ReadLimited(from, bytes, read)) {
    case ReadOutcome::Read: break;
    case ReadOutcome::Missing:
    case ReadOutcome::Failed: return {CustomerCopyResult::ReadFailed, read};
    case ReadOutcome::TooLarge: return {CustomerCopyResult::NotCustomerList, read};
  }
  // The target is written only after the source passes this check, so a rejected source leaves the
  // target as it was.
  if (Status text = CheckCustomerListBytes(bytes); !text)
    return {CustomerCopyResult::NotCustomerList, Failure(from, text.message)};
  if (Status write = WriteFileAtomically(to, bytes); !write) return {CustomerCopyResult::WriteFailed, write};
  return {};
}

}  // namespace tabulon
