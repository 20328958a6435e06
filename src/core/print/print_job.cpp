/*
 * Turns the job's settings into page rectangles, lays the grid out on a given paper and draws
 * pages. The setters store values and rederive the rectangles. LayOutPages fixes the paper size
 * and row heights, fits the columns and paginates. DrawPage only reads that stored layout, so it
 * reflects the last LayOutPages call.
 */
#include "core/print/print_job.h"

#include <algorithm>

#include "core/settings/app_settings.h"

namespace tabulon {

std::string FormatPageLine(const std::string& format, int page, int pageCount) {
  std::string out;
  int filled = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A lone % at the end falls through and is copied as it is.
    if (format[i] == '%' && i + 1 < format.size()) {
      const char next = format[i + 1];
      if (next == '%') {
        out += '%';
        ++i;
        continue;
      }
      // Only the first two %d are filled, page first and then the count: "%d of %d" on page 2 of 5
      // gives "2 of 5"; a third %d stays literal.
      if (next == 'd' && filled < 2) {
        out += std::to_string(filled == 0 ? page : pageCount);
        ++filled;
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

void PrintJob::SetMargins(int left, int right, int top, int bottom) {
  leftMargin_ = left;
  rightMargin_ = right;
  topMargin_ = top;
  bottomMargin_ = bottom;
  DeriveGeometry();
}

void PrintJob::SetBandDistances(int header, int footer) {
  headerDistance_ = header;
  footerDistance_ = footer;
  DeriveGeometry();
}

void PrintJob::AddTitleText(std::string text, PrintTextKind kind, PrintAlign align, int size,
                            std::string face) {
  titleTexts_.push_back({std::move(text), kind, align, {size, std::move(face)}});
}

void PrintJob::AddFooterText(std::string text, PrintTextKind kind, PrintAlign align, int size,
                             std::string face) {
  footerTexts_.push_back({std::move(text), kind, align, {size, std::move(face)}});
}

void PrintJob::DeriveGeometry() {
  PrintGeometry& g = geometry_;
  // The content rectangle is the paper minus the margins; with the default margins on 2100 by 2970
  // paper it spans x 190 to 1910 and y 250 to 2720.
  g.content = {leftMargin_, topMargin_, g.paperWidth - rightMargin_, g.paperHeight - bottomMargin_};
  // The footer band runs from the content bottom to footerDistance above the paper's bottom edge.
  g.footerBand = {g.content.left, g.content.bottom, g.content.right, g.paperHeight - footerDistance_};
  g.titleBar = {g.content.left, g.content.top, g.content.right, g.content.top + kTitleBarHeight};
  // Only the first page has the title bar, so later tables start just the gap below the content
  // top.
  g.firstTable = {g.content.left, g.content.top + kTitleBarHeight + kTableGap, g.content.right,
                  g.content.bottom};
  g.laterTable = {g.content.left, g.content.top + kTableGap, g.content.right, g.content.bottom};
}

int PrintJob::LayOutPages(PrintCanvas& canvas, int paperWidth, int paperHeight) {
  geometry_.paperWidth = paperWidth;
  geometry_.paperHeight = paperHeight;
  DeriveGeometry();

  // Measured once; the measured height stays for the job's later layouts.
  if (headerRowHeight_ == kAutoRowHeight)
    headerRowHeight_ = std::max(canvas.TextHeight(headerFont_, kRowHeightSample), 0) + 2 * kCellInset;

  // A height outside the settings' range is the default; -1 is the header row's.
  int body = CorrectPrintRowHeight(bodyRowHeight_);
  if (body == kAutoRowHeight) body = headerRowHeight_;
  // A row taller than a page's table (a very small paper) still prints one row a page.
  const int tableSpace = std::min(geometry_.firstTable.height(), geometry_.laterTable.height()) -
                         headerRowHeight_;
  // Tables 2370 high with a 60 header leave 2310, so a body height of 55 stays 55; where only 40
  // is left it drops to 40, and never below 1, as Paginate requires.
  usedBodyRowHeight_ = std::max(std::min(body, tableSpace), 1);

  fit_ = FitColumns(grid_, geometry_.content.width(), headerFont_, bodyFont_, canvas);

  pages_ = Paginate(grid_.rowCount(), geometry_.firstTable.height(), geometry_.laterTable.height(),
                     headerRowHeight_, usedBodyRowHeight_);
  return pages_.pageCount;
}

void PrintJob::DrawPage(PrintCanvas& canvas, int page) const {
  // Before any layout pageCount is 1, so page 1 still draws, at the grid's widths.
  if (page < 1 || page > pages_.pageCount) return;
  const PrintGeometry& g = geometry_;

  if (page == 1) {
    for (const PrintTextItem& item : titleTexts_) {
      if (!item.text.empty()) canvas.DrawText(g.titleBar, item.text, item.font, item.align);
    }
  }

  const int top = page == 1 ? g.firstTable.top : g.laterTable.top;
  const int H = headerRowHeight_;
  const int B = usedBodyRowHeight_;
  const int firstRow = pages_.FirstRowOfPage(page);
  const int rows = pages_.RowsOnPage(page);

  // Laid out for this grid; a job drawn before its layout prints at the grid's widths.
  const bool laidOut = fit_.widths.size() == static_cast<std::size_t>(grid_.columnCount());
  const auto width = [&](int c) { return laidOut ? fit_.widths[static_cast<std::size_t>(c)] : grid_.width(c); };
  const PrintFont& headerFont = laidOut ? fit_.headerFont : headerFont_;
  const PrintFont& bodyFont = laidOut ? fit_.bodyFont : bodyFont_;

  int x = g.content.left;
  for (int c = 0; c < grid_.columnCount(); ++c) {
    const int w = width(c);
    // Titles use the default alignment, centred both ways; the column's own alignment applies to
    // body cells only.
    if (!grid_.title(c).empty()) canvas.DrawText({x, top, x + w, top + H}, grid_.title(c), headerFont, PrintAlign{});
    for (int i = 0; i < rows; ++i) {
      // With a header of 60 and rows of 55, body row i 2 starts at top plus 170.
      const int y = top + H + i * B;
      const std::string& text = grid_.cell(firstRow + i, c);
      if (!text.empty()) canvas.DrawText({x, y, x + w, y + B}, text, bodyFont, grid_.align(c));
    }
    x += w;
  }

  const int left = g.content.left;
  const int right = x;
  const int bottom = top + H + rows * B;
  canvas.DrawLine(left, top, right, top);
  // One line under the header and one under each body row, rows plus one in all.
  for (int i = 0; i <= rows; ++i) canvas.DrawLine(left, top + H + i * B, right, top + H + i * B);
  x = left;
  canvas.DrawLine(x, top, x, bottom);
  for (int c = 0; c < grid_.columnCount(); ++c) {
    x += width(c);
    canvas.DrawLine(x, top, x, bottom);
  }

  for (const PrintTextItem& item : footerTexts_) {
    // Only PageLine items are filled in; an empty result draws nothing.
    const std::string text =
        item.kind == PrintTextKind::PageLine ? FormatPageLine(item.text, page, pages_.pageCount) : item.text;
    if (!text.empty()) canvas.DrawText(g.footerBand, text, item.font, item.align);
  }
}

}  // namespace tabulon
