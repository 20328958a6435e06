#pragma once
// CustomInfo.dat: GB18030 text, two lines per customer (name, then unit price
// text), every line ending with CR LF. A reader takes each line up to its LF and
// drops the LF and every CR right before it; nothing else is trimmed. An odd
// number of lines ends with a name whose price is empty.
//
// Export and import files are byte copies of it. Reading never takes more than
// kMaxCustomerFileBytes, whatever size the file claims; writing replaces the file
// atomically, so a failed write keeps the old list.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"

namespace tabulon {

struct CustomerRecord {
  std::string name;   // UTF-8
  std::string price;  // unit price text, yuan per square metre
  // The line as read from the file (ParseCustomerList sets them), written back
  // instead of the text while set: bytes that are not GB18030 survive a row
  // nobody changed. Whoever changes name or price resets its bytes.
  std::optional<std::string> nameBytes = {};
  std::optional<std::string> priceBytes = {};
};

// Far above any real list (some hundred thousand customers); a larger file is
// not a customer list.
inline constexpr std::size_t kMaxCustomerFileBytes = 16u << 20;

std::vector<CustomerRecord> ParseCustomerList(std::string_view gb18030Bytes);

// The file's bytes for records: GB18030, name and price each followed by CR LF.
// A line feed in a field, and CRs at its end, are written as blanks. A field
// with its bytes as read is written as those bytes.
std::string FormatCustomerList(const std::vector<CustomerRecord>& records);

// A name as it is stored when typed: control characters (a pasted ESC or BEL,
// which would make the file fail the check of CheckCustomerListBytes) become
// blanks.
std::string CustomerNameText(std::string_view typed);

// A price as it is stored when typed: the number read as "%lf" reads it, written
// "%.2lf" ("12.5" -> "12.50"); text without a number, and infinities and NaN,
// give "0.00".
std::string CustomerPriceText(std::string_view typed);

// Text of a customer list: within the size limit and free of control bytes other
// than tab, CR and LF (so no NUL and nothing binary). The message says why not.
Status CheckCustomerListBytes(std::string_view bytes);

// Reads at most kMaxCustomerFileBytes of a regular file. A missing file is
// ok with an empty list; a file that cannot be read or is too large is an error
// whose message names the file and the reason.
Status LoadCustomerFile(const std::filesystem::path& path, std::vector<CustomerRecord>& records);

// A missing, unreadable or oversized file is an empty list.
std::vector<CustomerRecord> ReadCustomerFile(const std::filesystem::path& path);

// Replaces the file with records atomically. An empty list leaves an empty file.
Status WriteCustomerFile(const std::filesystem::path& path, const std::vector<CustomerRecord>& records);

struct CustomerCopyResult {
  enum Outcome { Copied, SameFile, ReadFailed, NotCustomerList, WriteFailed };
  Outcome outcome = Copied;
  Status status;  // names the file and the reason when not copied
  explicit operator bool() const { return outcome == Copied; }
};

// Copies a customer file byte for byte, replacing the target atomically; the
// source must pass CheckCustomerListBytes. Copying a file onto itself is refused
// and leaves it as it is; so is any failure.
CustomerCopyResult CopyCustomerFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tabulon
