#include "core/browse/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "core/scan/natural_order.h"
#include "core/scan/scan_paths.h"

namespace tabulon {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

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

// Whether the entry is a folder: d_type when it is known, stat for links and
// unknown types. A link that cannot be followed is not a folder.
bool IsFolder(const std::string& folder, const dirent& ent, bool& isLink) {
  isLink = ent.d_type == DT_LNK;
  if (ent.d_type == DT_DIR) return true;
  if (ent.d_type != DT_LNK && ent.d_type != DT_UNKNOWN) return false;
  struct stat st {};
  if (::stat(JoinPath(folder, ent.d_name).c_str(), &st) != 0) return false;
  if (ent.d_type == DT_UNKNOWN) {
    struct stat lst {};
    if (::lstat(JoinPath(folder, ent.d_name).c_str(), &lst) == 0) isLink = S_ISLNK(lst.st_mode);
  }
  return S_ISDIR(st.st_mode);
}

FolderListing List(const std::string& folder, Want want, const std::atomic<bool>* cancel) {
  FolderListing listing;
  // opendir opens with O_DIRECTORY and O_NONBLOCK: a pipe fails at once.
  DirHandle dir(::opendir(folder.c_str()));
  if (!dir) {
    listing.error = errno;
    return listing;
  }
  listing.opened = true;
  for (;;) {
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      listing.cancelled = true;
      return listing;
    }
    errno = 0;
    const dirent* ent = ::readdir(dir.get());
    if (!ent) {
      listing.error = errno;  // a read error keeps what was read
      break;
    }
    if (IsDotOrDotDot(ent->d_name)) continue;
    if (want == Want::PictureFiles) {
      if (!HasBrowsePictureExtension(ent->d_name)) continue;
      bool isLink = false;
      if (IsFolder(folder, *ent, isLink)) continue;
      listing.entries.push_back(FolderEntry{ent->d_name, isLink});
    } else {
      if (ent->d_name[0] == '.') continue;
      bool isLink = false;
      if (!IsFolder(folder, *ent, isLink)) continue;
      listing.entries.push_back(FolderEntry{ent->d_name, isLink});
    }
  }
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return NaturalLess(a.name, b.name); });
  return listing;
}

}  // namespace

bool HasBrowsePictureExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot);
  static constexpr std::array<std::string_view, 9> kExtensions = {
      ".JPG", ".JPEG", ".JPE", ".JFIF", ".TIFF", ".TIF", ".BMP", ".PNG", ".GIF"};
  return std::any_of(kExtensions.begin(), kExtensions.end(),
                     [&](std::string_view e) { return ContainsUpper(extension, e); });
}

FolderListing ListPictureFiles(const std::string& folder, const std::atomic<bool>* cancel) {
  return List(folder, Want::PictureFiles, cancel);
}

FolderListing ListSubfolders(const std::string& folder, const std::atomic<bool>* cancel) {
  return List(folder, Want::Folders, cancel);
}

}  // namespace tabulon
