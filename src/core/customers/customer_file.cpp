#include "core/customers/customer_file.h"

#include "core/text/atomic_file.h"
#include "core/text/gb18030.h"

namespace tabulon {

std::vector<CustomerRecord> ParseCustomerList(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t lf = bytes.find('\n', start);
    std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view line = bytes.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(Gb18030ToUtf8(line));
    start = lf == std::string_view::npos ? bytes.size() : lf + 1;
  }
  std::vector<CustomerRecord> records;
  records.reserve((lines.size() + 1) / 2);
  for (std::size_t i = 0; i < lines.size(); i += 2)
    records.push_back({lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string()});
  return records;
}

std::vector<CustomerRecord> ReadCustomerFile(const std::filesystem::path& path) {
  ReadResult read = ReadWholeFile(path);
  if (!read) return {};
  return ParseCustomerList(read.value());
}

}  // namespace tabulon
