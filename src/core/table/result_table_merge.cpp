// Merging rows of equal size. Row by row, every later row of equal width and
// height texts (in either orientation) is folded into the earliest one. Equal
// size is an equivalence on the unordered pair of texts, so one pass with a hash
// map from that pair (and the folder path) to the surviving row gives the same
// table in linear time.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "core/table/result_table.h"
#include "core/text/number_text.h"

namespace tabulon {

namespace {

struct SizeKey {
  std::string_view small, large, folder;
  friend bool operator==(const SizeKey&, const SizeKey&) = default;
};

struct SizeKeyHash {
  std::size_t operator()(const SizeKey& k) const noexcept {
    std::hash<std::string_view> h;
    std::size_t seed = h(k.small);
    seed ^= h(k.large) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    seed ^= h(k.folder) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
  }
};

// What the survivor of a group has taken in so far.
struct Survivor {
  std::int64_t quantity = 0;  // as atoi read it, plus the merged pieces
  double pieceArea = 0;       // area of one piece of the last merged row
  bool merged = false;
};

}  // namespace

std::size_t ResultTable::FinishBatch(MergeMode mode) {
  switch (mode) {
    case MergeMode::SameSize:
      return MergeSameSize();
    case MergeMode::SameSizeInFolder:
      return MergeSameSizeInFolder();
    case MergeMode::None:
      break;
  }
  UpdateTotals();
  return 0;
}

std::size_t ResultTable::MergeSameSize() { return Merge(false); }

std::size_t ResultTable::MergeSameSizeInFolder() { return Merge(true); }

std::size_t ResultTable::Merge(bool sameFolder) {
  const std::size_t n = rows_.size();
  // Index of the surviving row each row folds into; itself for survivors.
  std::vector<std::size_t> target(n);
  std::vector<Survivor> survivors(n);
  std::unordered_map<SizeKey, std::size_t, SizeKeyHash> groups;
  groups.reserve(n);

  for (std::size_t i = 0; i < n; ++i) {
    const ResultRow& row = rows_[i];
    std::string_view w = row[kColWidth], h = row[kColHeight];
    SizeKey key{std::min(w, h), std::max(w, h),
                sameFolder ? std::string_view(row[kColFolderPath]) : std::string_view()};
    auto [it, inserted] = groups.try_emplace(key, i);
    target[i] = it->second;
    if (inserted) continue;

    Survivor& s = survivors[it->second];
    const std::int64_t held = s.merged ? s.quantity : ParseInt(rows_[it->second][kColQuantity]);
    // A row counts with its own quantity (at least one piece), and its area cell
    // holds that many pieces.
    const int pieces = std::max(1, ParseInt(row[kColQuantity]));
    if (held + pieces > INT_MAX) {
      // More pieces than a row holds: this row starts a group of its own rather
      // than cutting the sum (and the amount with it).
      it->second = i;
      target[i] = i;
      continue;
    }
    s.quantity = held + pieces;
    s.merged = true;
    s.pieceArea = ParseFiniteNumber(row[kColArea]) / pieces;
  }

  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (target[i] != i) continue;
    const Survivor& s = survivors[i];
    if (s.merged) {
      ResultRow& row = rows_[i];
      const double area = static_cast<double>(s.quantity) * s.pieceArea;
      row[kColQuantity] = std::to_string(s.quantity);
      row[kColArea] = AreaText(area);
      row[kColAmount] = AmountText(area * ParseFiniteNumber(row[kColUnitPrice]));
    }
    if (kept != i) rows_[kept] = std::move(rows_[i]);
    ++kept;
  }
  rows_.resize(kept);
  RenumberRows();
  UpdateTotals();
  return n - kept;
}

}  // namespace tabulon
