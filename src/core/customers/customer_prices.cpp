/*
 * Holds customer prices for lookup by name. Every name and price goes into one text block. Entries
 * sorted by hash record where each one sits in that block. Find seeks the first entry with the
 * name's hash, then compares the text.
 */
#include "core/customers/customer_prices.h"

#include <algorithm>
#include <functional>

namespace tabulon {

CustomerPrices::CustomerPrices(FileVersion version, const std::vector<CustomerRecord>& records)
    : version_(version) {
  std::size_t bytes = 0;
  for (const CustomerRecord& r : records) bytes += r.name.size() + r.price.size();
  text_.reserve(bytes);
  entries_.reserve(records.size());
  const auto append = [this](const std::string& s) {
    const auto at = static_cast<std::uint32_t>(text_.size());
    text_ += s;
    return at;
  };
  for (const CustomerRecord& r : records) {
    Entry e{std::hash<std::string_view>{}(r.name), 0, static_cast<std::uint32_t>(r.name.size()), 0,
            static_cast<std::uint32_t>(r.price.size())};
    e.nameAt = append(r.name);
    e.priceAt = append(r.price);
    entries_.push_back(e);
  }
  // A stable sort keeps file order among equal hashes, and equal names hash alike, so Find returns
  // the first customer of a name.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
}

std::optional<std::string> CustomerPrices::Find(std::string_view name) const {
  const std::size_t hash = std::hash<std::string_view>{}(name);
  auto it = std::lower_bound(entries_.begin(), entries_.end(), hash,
                             [](const Entry& e, std::size_t h) { return e.hash < h; });
  for (; it != entries_.end() && it->hash == hash; ++it) {
    if (Text(it->nameAt, it->nameLength) == name) return std::string(Text(it->priceAt, it->priceLength));
  }
  return std::nullopt;
}

CustomerPrices ReadCustomerPrices(const std::filesystem::path& path) {
  // The version is taken before reading, so a change made during the read shows as newer later.
  const FileVersion version = FileVersionOf(path);
  return CustomerPrices(version, ReadCustomerFile(path));
}

}  // namespace tabulon
