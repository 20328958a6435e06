#pragma once
// One folder's entries for browsing: the picture files of a folder, or its
// subfolders, in natural name order. Names are the core's path text. The type
// comes from the listing; only links and entries of unknown type are followed.

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

struct FolderEntry {
  std::string name;
  bool isLink = false;  // a symbolic link (to a folder, for ListSubfolders)
};

struct FolderListing {
  bool opened = false;  // false: the folder could not be opened (error holds an errno value)
  int error = 0;
  bool cancelled = false;
  std::vector<FolderEntry> entries;
};

// True when the name's extension (from its last dot on) contains one of .jpg,
// .jpeg, .jpe, .jfif, .tiff, .tif, .bmp, .png or .gif in any case: "d.jpeg2" is one;
// or is, in any case, one of .pdf, .ai, .eps, .epsf, .cdr, .heic, .heif, .hif, .avif.
bool HasBrowsePictureExtension(std::string_view name);

// The entries with a picture extension that are not folders (links followed).
FolderListing ListPictureFiles(const std::string& folder,
                               const std::atomic<bool>* cancel = nullptr);

// The subfolders (links to folders included), without "." and ".." and without
// hidden folders (names starting with a dot).
FolderListing ListSubfolders(const std::string& folder,
                             const std::atomic<bool>* cancel = nullptr);

}  // namespace tabulon
