#include "core/print/print_job.h"

#include <algorithm>

#include "core/settings/app_settings.h"

namespace tabulon {

std::string FormatPageLine(const std::string& format, int page, int pageCount) {
  std::string out;
  int filled = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      const char next = format[i + 1];
      if (next == '%') {
        out += '%';
        ++i;
        continue;
      }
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
  m_leftMargin = left;
  m_rightMargin = right;
  m_topMargin = top;
  m_bottomMargin = bottom;
  DeriveGeometry();
}

void PrintJob::SetBandDistances(int header, int footer) {
  m_headerDistance = header;
  m_footerDistance = footer;
  DeriveGeometry();
}

void PrintJob::AddTitleText(std::string text, PrintTextKind kind, PrintAlign align, int size,
                            std::string face) {
  m_titleTexts.push_back({std::move(text), kind, align, {size, std::move(face)}});
}

void PrintJob::AddFooterText(std::string text, PrintTextKind kind, PrintAlign align, int size,
                             std::string face) {
  m_footerTexts.push_back({std::move(text), kind, align, {size, std::move(face)}});
}

void PrintJob::DeriveGeometry() {
  PrintGeometry& g = m_geometry;
  g.content = {m_leftMargin, m_topMargin, g.paperWidth - m_rightMargin, g.paperHeight - m_bottomMargin};
  g.footerBand = {g.content.left, g.content.bottom, g.content.right, g.paperHeight - m_footerDistance};
  g.titleBar = {g.content.left, g.content.top, g.content.right, g.content.top + kTitleBarHeight};
  g.firstTable = {g.content.left, g.content.top + kTitleBarHeight + kTableGap, g.content.right,
                  g.content.bottom};
  g.laterTable = {g.content.left, g.content.top + kTableGap, g.content.right, g.content.bottom};
}

int PrintJob::LayOutPages(PrintCanvas& canvas, int paperWidth, int paperHeight) {
  m_geometry.paperWidth = paperWidth;
  m_geometry.paperHeight = paperHeight;
  DeriveGeometry();

  // Measured once; the measured height stays for the job's later layouts.
  if (m_headerRowHeight == kAutoRowHeight)
    m_headerRowHeight = std::max(canvas.TextHeight(m_headerFont, kRowHeightSample), 0) + 2 * kCellInset;

  // A height outside the settings' range is the default; -1 is the header row's.
  int body = CorrectPrintRowHeight(m_bodyRowHeight);
  if (body == kAutoRowHeight) body = m_headerRowHeight;
  // A row taller than a page's table (a very small paper) still prints one row a page.
  const int tableSpace = std::min(m_geometry.firstTable.height(), m_geometry.laterTable.height()) -
                         m_headerRowHeight;
  m_usedBodyRowHeight = std::max(std::min(body, tableSpace), 1);

  m_fit = FitColumns(m_grid, m_geometry.content.width(), m_headerFont, m_bodyFont, canvas);

  m_pages = Paginate(m_grid.rowCount(), m_geometry.firstTable.height(), m_geometry.laterTable.height(),
                     m_headerRowHeight, m_usedBodyRowHeight);
  return m_pages.pageCount;
}

void PrintJob::DrawPage(PrintCanvas& canvas, int page) const {
  if (page < 1 || page > m_pages.pageCount) return;
  const PrintGeometry& g = m_geometry;

  if (page == 1) {
    for (const PrintTextItem& item : m_titleTexts) {
      if (!item.text.empty()) canvas.DrawText(g.titleBar, item.text, item.font, item.align);
    }
  }

  const int top = page == 1 ? g.firstTable.top : g.laterTable.top;
  const int H = m_headerRowHeight;
  const int B = m_usedBodyRowHeight;
  const int firstRow = m_pages.FirstRowOfPage(page);
  const int rows = m_pages.RowsOnPage(page);

  // Laid out for this grid; a job drawn before its layout prints at the grid's widths.
  const bool laidOut = m_fit.widths.size() == static_cast<std::size_t>(m_grid.columnCount());
  const auto width = [&](int c) { return laidOut ? m_fit.widths[static_cast<std::size_t>(c)] : m_grid.width(c); };
  const PrintFont& headerFont = laidOut ? m_fit.headerFont : m_headerFont;
  const PrintFont& bodyFont = laidOut ? m_fit.bodyFont : m_bodyFont;

  int x = g.content.left;
  for (int c = 0; c < m_grid.columnCount(); ++c) {
    const int w = width(c);
    if (!m_grid.title(c).empty()) canvas.DrawText({x, top, x + w, top + H}, m_grid.title(c), headerFont, PrintAlign{});
    for (int i = 0; i < rows; ++i) {
      const int y = top + H + i * B;
      const std::string& text = m_grid.cell(firstRow + i, c);
      if (!text.empty()) canvas.DrawText({x, y, x + w, y + B}, text, bodyFont, m_grid.align(c));
    }
    x += w;
  }

  const int left = g.content.left;
  const int right = x;
  const int bottom = top + H + rows * B;
  canvas.DrawLine(left, top, right, top);
  for (int i = 0; i <= rows; ++i) canvas.DrawLine(left, top + H + i * B, right, top + H + i * B);
  x = left;
  canvas.DrawLine(x, top, x, bottom);
  for (int c = 0; c < m_grid.columnCount(); ++c) {
    x += width(c);
    canvas.DrawLine(x, top, x, bottom);
  }

  for (const PrintTextItem& item : m_footerTexts) {
    const std::string text =
        item.kind == PrintTextKind::PageLine ? FormatPageLine(item.text, page, m_pages.pageCount) : item.text;
    if (!text.empty()) canvas.DrawText(g.footerBand, text, item.font, item.align);
  }
}

}  // namespace tabulon
