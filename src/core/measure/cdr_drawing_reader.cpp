/*
 * Measures a CorelDRAW drawing by running libcdr over the file's bytes with a drawing interface
 * that only records page sizes. ReadCdrDrawing first lets libcdr confirm the version. It then
 * walks the RIFF tree, either the file itself or the tree inside its zip package, with
 * CheckCdrTree, and refuses trees that are too deep or unpack too large before any parse. During
 * the parse every callback checks a deadline, and startPage also caps the page count; passing
 * either limit throws StopParsing, which ends the parse as failed. The painter's flags are read
 * afterwards to tell those stops apart from damage, and every kept page must have a finite,
 * positive size.
 */
#include "core/measure/cdr_drawing_reader.h"

#include "core/measure/cdr_chunk_walk.h"

#include <libcdr/libcdr.h>
#include <librevenge-stream/librevenge-stream.h>
#include <librevenge/librevenge.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace tabulon {
namespace {

// Thrown from the drawing interface to stop libcdr (which turns any exception
// into a failed parse) once the page or time limit is passed.
struct StopParsing {};

// Keeps the size of every page libcdr starts and ignores all drawing.
class PageSizePainter final : public librevenge::RVNGDrawingInterface {
 public:
  // Every callback compares the steady clock with this fixed deadline.
  explicit PageSizePainter(std::chrono::steady_clock::time_point deadline) : deadline_(deadline) {}

  bool tooManyPages() const { return tooManyPages_; }
  bool timedOut() const { return timedOut_; }
  std::vector<PageSize>& pages() { return pages_; }

  // Each page is checked against the deadline first and then against the page cap. With
  // kMaxDocumentPages pages already kept, the next page sets tooManyPages_ and stops the parse, so
  // no more than that many pages are ever stored.
  void startPage(const librevenge::RVNGPropertyList& props) override {
    Check();
    if (pages_.size() == kMaxDocumentPages) {
      tooManyPages_ = true;
      throw StopParsing{};
    }
    // A missing width or height, or one in an unhandled unit, is stored as 0, and ReadCdrDrawing
    // later refuses such a page.
    pages_.push_back({Points(props["svg:width"]), Points(props["svg:height"])});
  }

  // Every other callback only checks the deadline, so a long parse is stopped at the first
  // callback after the deadline passes.
  void startDocument(const librevenge::RVNGPropertyList&) override { Check(); }
  void endDocument() override { Check(); }
  void setDocumentMetaData(const librevenge::RVNGPropertyList&) override { Check(); }
  void defineEmbeddedFont(const librevenge::RVNGPropertyList&) override { Check(); }
  void endPage() override { Check(); }
  void startMasterPage(const librevenge::RVNGPropertyList&) override { Check(); }
  void endMasterPage() override { Check(); }
  void setStyle(const librevenge::RVNGPropertyList&) override { Check(); }
  void startLayer(const librevenge::RVNGPropertyList&) override { Check(); }
  void endLayer() override { Check(); }
  void startEmbeddedGraphics(const librevenge::RVNGPropertyList&) override { Check(); }
  void endEmbeddedGraphics() override { Check(); }
  void openGroup(const librevenge::RVNGPropertyList&) override { Check(); }
  void closeGroup() override { Check(); }
  void drawRectangle(const librevenge::RVNGPropertyList&) override { Check(); }
  void drawEllipse(const librevenge::RVNGPropertyList&) override { Check(); }
  void drawPolygon(const librevenge::RVNGPropertyList&) override { Check(); }
  void drawPolyline(const librevenge::RVNGPropertyList&) override { Check(); }
  void drawPath(const librevenge::RVNGPropertyList&) override { Check(); }
  void drawGraphicObject(const librevenge::RVNGPropertyList&) override { Check(); }
  void drawConnector(const librevenge::RVNGPropertyList&) override { Check(); }
  void startTextObject(const librevenge::RVNGPropertyList&) override { Check(); }
  void endTextObject() override { Check(); }
  void startTableObject(const librevenge::RVNGPropertyList&) override { Check(); }
  void openTableRow(const librevenge::RVNGPropertyList&) override { Check(); }
  void closeTableRow() override { Check(); }
  void openTableCell(const librevenge::RVNGPropertyList&) override { Check(); }
  void closeTableCell() override { Check(); }
  void insertCoveredTableCell(const librevenge::RVNGPropertyList&) override { Check(); }
  void endTableObject() override { Check(); }
  void insertTab() override { Check(); }
  void insertSpace() override { Check(); }
  void insertText(const librevenge::RVNGString&) override { Check(); }
  void insertLineBreak() override { Check(); }
  void insertField(const librevenge::RVNGPropertyList&) override { Check(); }
  void openOrderedListLevel(const librevenge::RVNGPropertyList&) override { Check(); }
  void openUnorderedListLevel(const librevenge::RVNGPropertyList&) override { Check(); }
  void closeOrderedListLevel() override { Check(); }
  void closeUnorderedListLevel() override { Check(); }
  void openListElement(const librevenge::RVNGPropertyList&) override { Check(); }
  void closeListElement() override { Check(); }
  void defineParagraphStyle(const librevenge::RVNGPropertyList&) override { Check(); }
  void openParagraph(const librevenge::RVNGPropertyList&) override { Check(); }
  void closeParagraph() override { Check(); }
  void defineCharacterStyle(const librevenge::RVNGPropertyList&) override { Check(); }
  void openSpan(const librevenge::RVNGPropertyList&) override { Check(); }
  void closeSpan() override { Check(); }
  void openLink(const librevenge::RVNGPropertyList&) override { Check(); }
  void closeLink() override { Check(); }

 private:
  // libcdr gives page sizes in inches; 0 (unusable) for anything else.
  static double Points(const librevenge::RVNGProperty* length) {
    if (!length) return 0;
    const double value = length->getDouble();
    switch (length->getUnit()) {
      case librevenge::RVNG_INCH: return value * kPointsPerInch;
      case librevenge::RVNG_POINT: return value;
      // 20 twips make a point, so 1440 twips give 72 points.
      case librevenge::RVNG_TWIP: return value / 20;
      default: return 0;
    }
  }

  void Check() {
    // Once timedOut_ is set, every later callback throws again without reading the clock.
    if (timedOut_ || std::chrono::steady_clock::now() > deadline_) {
      timedOut_ = true;
      throw StopParsing{};
    }
  }

  std::chrono::steady_clock::time_point deadline_;
  std::vector<PageSize> pages_;
  bool tooManyPages_ = false;
  bool timedOut_ = false;
};

// The RIFF tree libcdr will walk: the file itself, or the tree inside the zip
// package of newer versions.
CdrTreeCheck CheckTree(librevenge::RVNGInputStream& input, const unsigned char* bytes, std::size_t size) {
  // An unstructured stream is the RIFF file itself, so the raw bytes are walked directly.
  if (!input.isStructured()) return CheckCdrTree(bytes, size);
  // Only the first of these entries that the package holds is checked. With neither entry present,
  // or an empty one, the tree counts as fitting.
  for (const char* name : {"content/riffData.cdr", "content/root.dat"}) {
    // Rewinding before each lookup, and again after reading, leaves the main stream at its start
    // for libcdr's parse.
    input.seek(0, librevenge::RVNG_SEEK_SET);
    std::unique_ptr<librevenge::RVNGInputStream> tree(input.getSubStreamByName(name));
    if (!tree) continue;
    tree->seek(0, librevenge::RVNG_SEEK_END);
    const long length = tree->tell();
    tree->seek(0, librevenge::RVNG_SEEK_SET);
    unsigned long read = 0;
    // The sub-stream may give back fewer bytes than asked, so only the count actually read is
    // walked. The data belongs to tree, which is why it is checked before tree goes out of scope.
    const unsigned char* data = length > 0 ? tree->read(static_cast<unsigned long>(length), read) : nullptr;
    input.seek(0, librevenge::RVNG_SEEK_SET);
    return data ? CheckCdrTree(data, read) : CdrTreeCheck::Fits;
  }
  input.seek(0, librevenge::RVNG_SEEK_SET);
  return CdrTreeCheck::Fits;
}

}  // namespace

DocumentPages ReadCdrDrawing(const unsigned char* bytes, std::size_t size) {
  // RVNGStringStream takes an unsigned length, so a larger file is refused before any copy is
  // made.
  if (size > std::numeric_limits<unsigned>::max()) return UnreadableDocument("CorelDRAW file too large");
  // librevenge's stream over a copy of the bytes; it also opens the zip package
  // of newer versions.
  librevenge::RVNGStringStream input(size ? bytes : reinterpret_cast<const unsigned char*>(""),
                                     static_cast<unsigned>(size));
  // Testing the version first gives an unsupported file its own message before any walk of its
  // tree.
  if (!libcdr::CDRDocument::isSupported(&input)) return UnreadableDocument("CorelDRAW version not supported");
  // The walk runs before the parse, so a tree that would overflow libcdr's recursion or unpack too
  // much is refused before libcdr reads it.
  switch (CheckTree(input, bytes, size)) {
    case CdrTreeCheck::Fits: break;
    case CdrTreeCheck::TooDeep: return UnreadableDocument("CorelDRAW file nested too deep");
    case CdrTreeCheck::UnpacksTooLarge: return UnreadableDocument("CorelDRAW file unpacks too large");
  }

  // The time limit starts here, so it covers the parse alone and not the checks above.
  PageSizePainter painter(std::chrono::steady_clock::now() + kCdrTimeLimit);
  bool parsed = false;
  try {
    parsed = libcdr::CDRDocument::parse(&input, &painter);
  } catch (...) {
    // libcdr turns most exceptions into a failed parse; one that passes (the
    // painter's stop, libcdr's own, memory) fails it too.
    parsed = false;
  }
  // The painter's flags are tested before parsed because either stop also makes the parse fail.
  // Testing parsed first would report a stopped file as damaged.
  if (painter.tooManyPages()) return UnreadableDocument("too many pages");
  if (painter.timedOut()) return UnreadableDocument("CorelDRAW file takes too long to read");
  if (!parsed) return UnreadableDocument("damaged CorelDRAW file");
  DocumentPages result;
  result.pages = std::move(painter.pages());
  // A parse that succeeds without starting a single page is still unreadable.
  if (result.pages.empty()) return UnreadableDocument("no pages");
  for (const PageSize& page : result.pages) {
    // The test is written as !(x > 0) so that a NaN size fails as well as 0 and negative sizes;
    // isfinite also refuses infinities.
    if (!(page.widthPt > 0) || !(page.heightPt > 0) || !std::isfinite(page.widthPt) || !std::isfinite(page.heightPt))
      return UnreadableDocument("CorelDRAW page without a size");
  }
  result.status = DocumentStatus::Measured;
  return result;
}

}  // namespace tabulon
