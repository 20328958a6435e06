#pragma once
// CustomInfo.dat: GB18030 text, two lines per customer (name, then unit price
// text), every line ending with CR LF. A reader takes each line up to its LF and
// drops the LF and every CR right before it; nothing else is trimmed. An odd
// number of lines ends with a name whose price is empty.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

struct CustomerRecord {
  std::string name;   // UTF-8
  std::string price;  // unit price text, yuan per square metre
};

std::vector<CustomerRecord> ParseCustomerList(std::string_view gb18030Bytes);

// A missing or unreadable file is an empty list.
std::vector<CustomerRecord> ReadCustomerFile(const std::filesystem::path& path);

}  // namespace tabulon
