#pragma once
// Paths of a folder scan as the core's path text (raw bytes on POSIX systems,
// UTF-8 on Windows): the scanned folder as typed and the folder label shown for
// the pictures of each folder.

#include <string>
#include <string_view>

namespace tabulon {

// The folder as typed, without trailing slashes ("/photos/" is "/photos"); the
// root folder stays "/".
std::string NormalizeScanRoot(std::string_view folder);

// The part of the scanned folder up to and including its last "/": "/a/order1"
// gives "/a/", "/" gives "/", a relative "order1" gives "".
std::string ScanRootPrefix(std::string_view root);

// The label of a folder's pictures: the folder path without the scan's root
// prefix, so it starts with the scanned folder's own name ("order1/small").
// Only a leading prefix is removed: the same bytes deeper in the path stay.
std::string FolderLabel(std::string_view folder, std::string_view rootPrefix);

}  // namespace tabulon
