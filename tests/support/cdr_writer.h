#pragma once
// Builds small CorelDRAW files for tests and fuzz seeds: the RIFF form of the
// versions that keep their records in one RIFF tree, with the document's page
// size, a master page and pages of their own sizes, plain or compressed.

#include <cstddef>
#include <string>
#include <vector>

namespace tabulon::test {

// A page size in inches, the unit the file's coordinates count in.
struct CdrPageSize {
  double widthIn = 0;
  double heightIn = 0;
};

struct CdrLayout {
  // The version letter after "CDR" in the RIFF form: '5' (16-bit coordinates),
  // '6' to '9', 'A' (version 10) and on (32-bit coordinates).
  char version = '9';
  // Each page's own size; the document's default size is the first page's.
  std::vector<CdrPageSize> pages;
  // Bytes of a chunk no reader knows at the end of the form, which readers skip.
  std::size_t padding = 0;
  // The drawing (all but the version) in one compressed list, as versions 8 and
  // later keep it.
  bool compressed = false;
};

// The zip package of newer versions: riff (a RIFF form) stored uncompressed as
// "content/riffData.cdr", after a small "META-INF/" entry.
std::string MakeCdrPackage(const std::string& riff);

// A RIFF form "CDR9" whose lists nest depth deep, one inside the other.
std::string MakeNestedCdr(int depth);

// The version number libcdr derives from a version letter (500 for '5', 1300 for 'D').
unsigned CdrVersionNumber(char version);

std::string MakeCdr(const CdrLayout& layout);

}  // namespace tabulon::test
