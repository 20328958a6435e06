#pragma once
// What a reader of page-based files (PDF, EPS, CorelDRAW) reports: the printed
// size of every page, or why the file cannot be measured.

#include <cstddef>
#include <string>
#include <vector>

namespace tabulon {

// PostScript points per inch.
inline constexpr double kPointsPerInch = 72.0;

// The most pages one file gives rows: beyond it the file is refused rather
// than flooding the table (and a page tree of a million leaves ends quickly).
inline constexpr std::size_t kMaxDocumentPages = 10000;

// The printed size of one page, turned as it is shown, in points.
struct PageSize {
  double widthPt = 0;
  double heightPt = 0;
};

enum class DocumentStatus {
  Measured,
  NotThisKind,  // the bytes are not of this reader's kind: other readers may try
  Unreadable,   // of this kind, but damaged, locked or unsupported (detail says)
};

struct DocumentPages {
  DocumentStatus status = DocumentStatus::NotThisKind;
  std::vector<PageSize> pages;  // at least one when Measured
  std::string detail;           // Unreadable: why, in a few English words
};

inline DocumentPages UnreadableDocument(std::string detail) {
  return DocumentPages{DocumentStatus::Unreadable, {}, std::move(detail)};
}

}  // namespace tabulon
