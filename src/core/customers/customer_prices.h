#pragma once
// Customers' unit prices by name, as the main window's customer choice looks
// them up: the first customer of a name in the file counts. Held with the
// version of the file they were read from, so that a holder can tell when the
// file has changed since.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/customers/customer_file.h"
#include "core/fs/file_version.h"

namespace tabulon {

class CustomerPrices {
 public:
  CustomerPrices() = default;
  CustomerPrices(FileVersion version, const std::vector<CustomerRecord>& records);

  const FileVersion& version() const { return version_; }
  std::size_t size() const { return entries_.size(); }
  // The price text of the first customer called name (UTF-8, compared exactly).
  std::optional<std::string> Find(std::string_view name) const;

 private:
  struct Entry {
    std::size_t hash;
    std::uint32_t nameAt;
    std::uint32_t nameLength;
    std::uint32_t priceAt;
    std::uint32_t priceLength;
  };
  std::string_view Text(std::uint32_t at, std::uint32_t length) const {
    return std::string_view(text_).substr(at, length);
  }

  FileVersion version_;
  // Every name and price in one block: a list of some hundred thousand
  // customers costs a few bytes per customer more than its text.
  std::string text_;
  std::vector<Entry> entries_;  // by hash; in file order among equal hashes
};

// The file's version, taken before it is read (a change while reading shows as
// a newer version next time), and its customers; a file that cannot be read
// holds none.
CustomerPrices ReadCustomerPrices(const std::filesystem::path& path);

}  // namespace tabulon
