#include "core/measure/eps_header_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "core/measure/byte_order.h"

namespace tabulon {
namespace {

constexpr std::string_view kDosMagic = "\xC5\xD0\xD3\xC6";
constexpr std::size_t kDosHeaderSize = 30;
// The header comments are read from the first bytes of the PostScript part;
// an "(atend)" box from its last bytes.
constexpr std::size_t kCommentWindow = 65536;

struct Section {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// Where the PostScript part lies: the whole file, or what the DOS header says.
std::optional<Section> PostScriptSection(FileSource& source) {
  const std::string_view head = source.head();
  if (head.substr(0, kDosMagic.size()) != kDosMagic) return Section{0, source.size()};
  if (head.size() < kDosHeaderSize) return std::nullopt;
  const Section section{Le32(head, 4), Le32(head, 8)};
  if (section.offset > source.size() || section.length > source.size() - section.offset) return std::nullopt;
  return section;
}

std::string_view FirstLine(std::string_view text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

bool IsEpsFirstLine(std::string_view line) {
  return line.substr(0, 10) == "%!PS-Adobe" && line.find("EPSF") != std::string_view::npos;
}

// Four numbers after a comment's colon; nullopt when they are not all there.
std::optional<PageSize> BoxOf(std::string_view value) {
  double v[4];
  const char* p = value.data();
  const char* end = value.data() + value.size();
  for (double& number : v) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    auto [next, error] = std::from_chars(p, end, number);
    if (error != std::errc() || !std::isfinite(number)) return std::nullopt;
    p = next;
  }
  const PageSize size{std::fabs(v[2] - v[0]), std::fabs(v[3] - v[1])};
  if (!(size.widthPt > 0 && size.heightPt > 0)) return std::nullopt;
  return size;
}

struct Boxes {
  std::optional<PageSize> hiRes;
  std::optional<PageSize> plain;
  bool hiResAtEnd = false;
  bool plainAtEnd = false;
};

// Reads the box comments of text, line by line; the header's end stops it
// when header is true. Later lines do not replace a box already found.
void ScanComments(std::string_view text, bool header, Boxes& boxes) {
  constexpr std::string_view kHiRes = "%%HiResBoundingBox:";
  constexpr std::string_view kPlain = "%%BoundingBox:";
  while (!text.empty()) {
    const std::string_view line = FirstLine(text);
    text.remove_prefix(line.size());
    while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
    if (header && (line.substr(0, 13) == "%%EndComments" || line.substr(0, 1) != "%")) return;
    for (auto [key, box, atEnd] : {std::tuple{kHiRes, &boxes.hiRes, &boxes.hiResAtEnd},
                                  std::tuple{kPlain, &boxes.plain, &boxes.plainAtEnd}}) {
      if (line.substr(0, key.size()) != key || box->has_value()) continue;
      const std::string_view value = line.substr(key.size());
      if (header && value.find("(atend)") != std::string_view::npos) {
        *atEnd = true;
      } else {
        *box = BoxOf(value);
      }
    }
  }
}

}  // namespace

bool LooksLikeEps(std::string_view head) {
  if (head.substr(0, kDosMagic.size()) == kDosMagic) return head.size() >= kDosHeaderSize;
  return IsEpsFirstLine(FirstLine(head.substr(0, 256)));
}

DocumentPages ReadEpsPage(FileSource& source) {
  if (!LooksLikeEps(source.head())) return {};
  const std::optional<Section> section = PostScriptSection(source);
  if (!section) return UnreadableDocument("damaged EPS header");
  const auto headLength = static_cast<std::size_t>(std::min<std::uint64_t>(section->length, kCommentWindow));
  std::string text(headLength, '\0');
  if (!source.ReadAt(section->offset, headLength, text.data())) return UnreadableDocument("damaged EPS header");
  if (!IsEpsFirstLine(FirstLine(text))) return UnreadableDocument("damaged EPS header");
  Boxes boxes;
  ScanComments(text, true, boxes);
  if ((boxes.hiResAtEnd && !boxes.hiRes) || (boxes.plainAtEnd && !boxes.plain)) {
    // The trailer gives the box: read the last bytes of the PostScript part.
    const std::uint64_t tail = std::min<std::uint64_t>(section->length, kCommentWindow);
    std::string end(static_cast<std::size_t>(tail), '\0');
    if (source.ReadAt(section->offset + section->length - tail, end.size(), end.data())) {
      Boxes atEnd;
      ScanComments(end, false, atEnd);
      if (boxes.hiResAtEnd && !boxes.hiRes) boxes.hiRes = atEnd.hiRes;
      if (boxes.plainAtEnd && !boxes.plain) boxes.plain = atEnd.plain;
    }
  }
  const std::optional<PageSize> box = boxes.hiRes ? boxes.hiRes : boxes.plain;
  if (!box) return UnreadableDocument("EPS without a bounding box");
  return DocumentPages{DocumentStatus::Measured, {*box}, {}};
}

}  // namespace tabulon
