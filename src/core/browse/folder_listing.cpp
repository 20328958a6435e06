/*
 * Lists either the picture files or the subfolders of one folder, read through FolderEntryReader
 * and sorted with NaturalLess. Both public listers share List, which reads entries until the
 * reader stops, filters each one by its name and by IsFolder, and returns what it gathered along
 * with the reader's error code. IsFolder trusts the listed type and only queries the file system
 * (FollowPath, IsLinkPath) for links and entries of unknown type. A set cancel flag stops the loop
 * between two entries.
 */
#include "core/browse/folder_listing.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "core/fs/folder_entry_reader.h"
#include "core/fs/path_text.h"
#include "core/scan/natural_order.h"

namespace tabulon {
namespace {

// ASCII-only upper-casing: every other byte, including UTF-8 bytes, passes through unchanged.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Case-insensitive substring search. Only text is folded, so upperNeedle must already be upper
// case. Example: ".jpeg2" contains ".JPEG" at offset 0.
bool ContainsUpper(std::string_view text, std::string_view upperNeedle) {
  if (upperNeedle.size() > text.size()) return false;
  for (std::size_t i = 0; i + upperNeedle.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < upperNeedle.size() && Upper(text[i + k]) == upperNeedle[k]) ++k;
    if (k == upperNeedle.size()) return true;
  }
  return false;
}

enum class Want { PictureFiles, Folders };

// Whether the entry is a folder: its listed type when that is known, the
// followed path for links and unknown types. A link that cannot be followed is
// not a folder.
bool IsFolder(const std::string& folder, const std::string& name, EntryType type, bool& isLink) {
  // For a listed link, isLink is set at once. For kUnknown it is set only once the path can be
  // followed.
  isLink = type == EntryType::kLink;
  if (type == EntryType::kFolder) return true;
  if (type != EntryType::kLink && type != EntryType::kUnknown) return false;
  const std::string path = JoinPath(folder, name);
  EntryType followed = EntryType::kOther;
  int error = 0;
  if (!FollowPath(path, followed, error)) return false;
  if (type == EntryType::kUnknown) isLink = IsLinkPath(path);
  return followed == EntryType::kFolder;
}

FolderListing List(const std::string& folder, Want want, const std::atomic<bool>* cancel) {
  FolderListing listing;
  FolderEntryReader reader;
  if (!reader.Open(folder)) {
    listing.error = reader.error();
    return listing;
  }
  listing.opened = true;
  for (;;) {
    // Checked before each entry is read. A cancelled listing returns at once with the entries read
    // so far, without the sort.
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      listing.cancelled = true;
      return listing;
    }
    std::string name;
    EntryType type = EntryType::kUnknown;
    if (!reader.Next(name, type)) {
      listing.error = reader.error();  // a read error keeps what was read
      break;
    }
    if (want == Want::PictureFiles) {
      if (!HasBrowsePictureExtension(name)) continue;
      bool isLink = false;
      // A link or unknown entry whose target cannot be followed counts as a file here, so it is
      // listed with isLink still set.
      if (IsFolder(folder, name, type, isLink)) continue;
      listing.entries.push_back(FolderEntry{std::move(name), isLink});
    } else {
      // Drops ".", ".." and hidden names before any path is followed.
      if (name[0] == '.') continue;
      bool isLink = false;
      if (!IsFolder(folder, name, type, isLink)) continue;
      listing.entries.push_back(FolderEntry{std::move(name), isLink});
    }
  }
  // The sort runs after the loop, so a read error still gives the entries read before it in sorted
  // order.
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return NaturalLess(a.name, b.name); });
  return listing;
}

}  // namespace

bool HasBrowsePictureExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  // The extension runs from the last dot, so "a.jpg.txt" yields ".txt" and is rejected.
  const std::string_view extension = name.substr(dot);
  static constexpr std::array<std::string_view, 9> kExtensions = {
      ".JPG", ".JPEG", ".JPE", ".JFIF", ".TIFF", ".TIF", ".BMP", ".PNG", ".GIF"};
  // Substring match: ".jpeg2" and ".xjpg" both pass.
  if (std::any_of(kExtensions.begin(), kExtensions.end(),
                  [&](std::string_view e) { return ContainsUpper(extension, e); }))
    return true;
  // Vector files and HEIF pictures: the whole extension, so that .aiff is no
  // Illustrator file.
  static constexpr std::array<std::string_view, 9> kWholeExtensions = {
      ".PDF", ".AI", ".EPS", ".EPSF", ".CDR", ".HEIC", ".HEIF", ".HIF", ".AVIF"};
  // Equal length plus containment amounts to case-insensitive equality: ".Ai" passes, ".aiff" does
  // not.
  return std::any_of(kWholeExtensions.begin(), kWholeExtensions.end(), [&](std::string_view e) {
    return extension.size() == e.size() && ContainsUpper(extension, e);
  });
}

FolderListing ListPictureFiles(const std::string& folder, const std::atomic<bool>* cancel) {
  return List(folder, Want::PictureFiles, cancel);
}

FolderListing ListSubfolders(const std::string& folder, const std::atomic<bool>* cancel) {
  return List(folder, Want::Folders, cancel);
}

}  // namespace tabulon
