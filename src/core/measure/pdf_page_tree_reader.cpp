#include "core/measure/pdf_page_tree_reader.h"

#include <qpdf/Constants.h>
#include <qpdf/InputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tabulon {
namespace {

// Thrown by the input when the read budget is spent.
struct ReadBudgetSpent : std::runtime_error {
  ReadBudgetSpent() : std::runtime_error("read budget spent") {}
};

// qpdf's view of the file: reads go through the core's source, in blocks, so
// its budget holds however qpdf seeks.
class SourceInput : public InputSource {
 public:
  explicit SourceInput(const ReaderInput& source) : source_(source) {}

  bool budgetSpent() const { return budgetSpent_; }

  qpdf_offset_t findAndSkipNextEOL() override {
    const qpdf_offset_t end = Size();
    while (position_ < end) {
      const char c = CharAt(position_);
      if (c == '\r' || c == '\n') {
        const qpdf_offset_t eol = position_++;
        while (position_ < end && (CharAt(position_) == '\r' || CharAt(position_) == '\n')) ++position_;
        return eol;
      }
      ++position_;
    }
    return end;
  }

  std::string const& getName() const override { return name_; }
  qpdf_offset_t tell() override { return position_; }

  void seek(qpdf_offset_t offset, int whence) override {
    qpdf_offset_t base = 0;
    if (whence == SEEK_CUR) base = position_;
    if (whence == SEEK_END) base = Size();
    if (offset < 0 ? base < -offset : offset > Size() - base) {
      // Before the start, or an offset past any file: qpdf treats this as damage.
      if (offset < 0) throw std::runtime_error("seek before the start of the file");
      position_ = Size();
      return;
    }
    position_ = base + offset;
  }

  void rewind() override { position_ = 0; }

  size_t read(char* buffer, size_t length) override {
    const qpdf_offset_t end = Size();
    if (position_ >= end) {
      last_offset = end;
      return 0;
    }
    last_offset = position_;
    const auto count = static_cast<size_t>(std::min<qpdf_offset_t>(end - position_, static_cast<qpdf_offset_t>(length)));
    for (size_t done = 0; done < count;) {
      Load(position_);
      const auto inBlock = static_cast<size_t>(blockOffset_ + static_cast<qpdf_offset_t>(block_.size()) - position_);
      const size_t n = std::min(count - done, inBlock);
      std::copy_n(block_.data() + (position_ - blockOffset_), n, buffer + done);
      done += n;
      position_ += static_cast<qpdf_offset_t>(n);
    }
    return count;
  }

  void unreadCh(char) override {
    if (position_ > 0) --position_;
  }

 private:
  static constexpr std::size_t kBlock = 65536;

  qpdf_offset_t Size() const { return static_cast<qpdf_offset_t>(source_.size); }

  char CharAt(qpdf_offset_t offset) {
    Load(offset);
    return block_[static_cast<std::size_t>(offset - blockOffset_)];
  }

  // Makes the block hold offset (which lies inside the file).
  void Load(qpdf_offset_t offset) {
    if (offset >= blockOffset_ && offset < blockOffset_ + static_cast<qpdf_offset_t>(block_.size())) return;
    const qpdf_offset_t begin = offset / static_cast<qpdf_offset_t>(kBlock) * static_cast<qpdf_offset_t>(kBlock);
    const auto length = static_cast<std::size_t>(std::min<qpdf_offset_t>(static_cast<qpdf_offset_t>(kBlock), Size() - begin));
    block_.resize(length);
    if (!source_.ReadAt(static_cast<std::uint64_t>(begin), length, block_.data())) {
      block_.clear();
      budgetSpent_ = true;
      throw ReadBudgetSpent();
    }
    blockOffset_ = begin;
  }

  const ReaderInput& source_;
  std::string name_ = "PDF file";
  qpdf_offset_t position_ = 0;
  std::vector<char> block_;
  qpdf_offset_t blockOffset_ = 0;
  bool budgetSpent_ = false;
};

struct Box {
  double llx = 0, lly = 0, urx = 0, ury = 0;
  double width() const { return urx - llx; }
  double height() const { return ury - lly; }
};

// A rectangle of four finite numbers, corners put in order; false otherwise.
bool ReadBox(QPDFObjectHandle object, Box& box) {
  if (!object.isArray() || object.getArrayNItems() != 4) return false;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    QPDFObjectHandle item = object.getArrayItem(i);
    if (!item.isNumber()) return false;
    v[i] = item.getNumericValue();
    if (!std::isfinite(v[i])) return false;
  }
  box = Box{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
  return true;
}

// box cut to the part that lies inside outer; outer when they do not overlap.
Box Clip(const Box& box, const Box& outer) {
  Box cut{std::max(box.llx, outer.llx), std::max(box.lly, outer.lly), std::min(box.urx, outer.urx),
          std::min(box.ury, outer.ury)};
  if (cut.width() <= 0 || cut.height() <= 0) return outer;
  return cut;
}

// What a page inherits from the page tree nodes above it.
struct Inherited {
  QPDFObjectHandle mediaBox;
  QPDFObjectHandle cropBox;
  QPDFObjectHandle rotate;
};

QPDFObjectHandle OwnOr(QPDFObjectHandle node, const char* key, QPDFObjectHandle inherited) {
  QPDFObjectHandle own = node.getKey(key);
  return own.isNull() ? inherited : own;
}

// A page without a usable media box is taken as US Letter, as PDF readers do.
constexpr Box kLetter{0, 0, 612, 792};

PageSize MeasurePage(QPDFObjectHandle page, const Inherited& inherited) {
  Box media = kLetter;
  Box read;
  if (ReadBox(OwnOr(page, "/MediaBox", inherited.mediaBox), read) && read.width() > 0 && read.height() > 0)
    media = read;
  Box crop = media;
  if (ReadBox(OwnOr(page, "/CropBox", inherited.cropBox), read)) crop = Clip(read, media);
  Box trim = crop;
  // Every box is cut to the media box, as PDF readers do.
  if (ReadBox(page.getKey("/TrimBox"), read)) trim = Clip(read, media);

  double unit = 1.0;
  QPDFObjectHandle userUnit = page.getKey("/UserUnit");
  if (userUnit.isNumber()) {
    const double u = userUnit.getNumericValue();
    if (std::isfinite(u) && u > 0) unit = u;
  }
  long long rotation = 0;
  QPDFObjectHandle rotate = OwnOr(page, "/Rotate", inherited.rotate);
  if (rotate.isInteger()) rotation = rotate.getIntValue() % 360;
  if (rotation < 0) rotation += 360;
  PageSize size{trim.width() * unit, trim.height() * unit};
  if (rotation == 90 || rotation == 270) std::swap(size.widthPt, size.heightPt);
  return size;
}

// The most page tree nodes visited, pages included: a tree that names the same
// node again and again is given up on long before it could take long.
constexpr std::size_t kMaxTreeNodes = 4 * kMaxDocumentPages;

struct PendingNode {
  QPDFObjectHandle node;
  Inherited inherited;
  bool leaving = false;  // the end marker of a Pages node's kids
};

DocumentPages WalkPageTree(QPDFObjectHandle root) {
  DocumentPages result;
  std::vector<PendingNode> stack;
  stack.push_back({root, {}, false});
  // Pages nodes on the path from the root: a kid among them is a loop, skipped.
  std::set<QPDFObjGen> onPath;
  std::vector<QPDFObjGen> path;
  std::size_t visited = 0;
  while (!stack.empty()) {
    PendingNode pending = std::move(stack.back());
    stack.pop_back();
    if (pending.leaving) {
      onPath.erase(path.back());
      path.pop_back();
      continue;
    }
    QPDFObjectHandle node = pending.node;
    if (!node.isDictionary()) continue;
    if (++visited > kMaxTreeNodes) return UnreadableDocument("page tree too large");
    QPDFObjectHandle kids = node.getKey("/Kids");
    // (qpdf's own isPageObject walks the whole tree first, loops and all.)
    QPDFObjectHandle type = node.getKey("/Type");
    const bool isPages = kids.isArray() && !(type.isName() && type.getName() == "/Page");
    if (!isPages) {
      if (result.pages.size() == kMaxDocumentPages) return UnreadableDocument("too many pages");
      result.pages.push_back(MeasurePage(node, pending.inherited));
      continue;
    }
    const QPDFObjGen id = node.getObjGen();
    if (node.isIndirect() && onPath.count(id)) continue;  // a loop back up the tree
    Inherited inherited{OwnOr(node, "/MediaBox", pending.inherited.mediaBox),
                        OwnOr(node, "/CropBox", pending.inherited.cropBox),
                        OwnOr(node, "/Rotate", pending.inherited.rotate)};
    if (node.isIndirect()) {
      onPath.insert(id);
      path.push_back(id);
      stack.push_back({QPDFObjectHandle(), {}, true});
    }
    // Kids go on the stack last first, so that pages come out in order.
    const int count = kids.getArrayNItems();
    if (static_cast<std::size_t>(count) > kMaxTreeNodes) return UnreadableDocument("page tree too large");
    for (int i = count; i-- > 0;) stack.push_back({kids.getArrayItem(i), inherited, false});
  }
  if (result.pages.empty()) return UnreadableDocument("no pages");
  result.status = DocumentStatus::Measured;
  return result;
}

}  // namespace

DocumentPages ReadPdfPageTree(const ReaderInput& input) {
  auto source = std::make_shared<SourceInput>(input);
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processInputSource(source);
    DocumentPages pages = WalkPageTree(pdf.getRoot().getKey("/Pages"));
    if (source->budgetSpent()) return UnreadableDocument("damaged PDF, too large to repair");
    return pages;
  } catch (const QPDFExc& e) {
    if (source->budgetSpent()) return UnreadableDocument("damaged PDF, too large to repair");
    if (e.getErrorCode() == qpdf_e_password) return UnreadableDocument("PDF needs a password");
    return UnreadableDocument("damaged PDF");
  } catch (const std::exception&) {
    if (source->budgetSpent()) return UnreadableDocument("damaged PDF, too large to repair");
    return UnreadableDocument("damaged PDF");
  }
}

}  // namespace tabulon
