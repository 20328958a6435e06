#pragma once
// One print job: page set-up, the table to print, the title and the footer. It
// lays the table out on pages of a given paper size and draws any page onto a
// PrintCanvas; the same drawing serves the preview, the printer and PDF files.
// Geometry is in tenths of a millimetre, y downward from the paper's top edge.

#include <string>
#include <vector>

#include "core/print/column_fit.h"
#include "core/print/pagination.h"
#include "core/print/print_canvas.h"
#include "core/print/print_grid.h"

namespace tabulon {

enum class PrintTextKind {
  Plain = 0,     // printed as it is
  PageLine = 1,  // a format with two %d: the page number and the page count
};

struct PrintTextItem {
  std::string text;
  PrintTextKind kind = PrintTextKind::Plain;
  PrintAlign align;
  PrintFont font;
};

// The rectangles of a laid-out page.
struct PrintGeometry {
  int paperWidth = 2100;
  int paperHeight = 2970;
  PrintRect content;
  PrintRect footerBand;
  PrintRect titleBar;
  PrintRect firstTable;
  PrintRect laterTable;
};

// A text with its first two %d filled with the page number and the count ("%%"
// gives "%"; any other % sequence stays as it is).
std::string FormatPageLine(const std::string& format, int page, int pageCount);

class PrintJob {
 public:
  static constexpr int kCellInset = 10;
  static constexpr int kTitleBarHeight = 100;
  static constexpr int kTableGap = 50;
  static constexpr int kAutoRowHeight = -1;
  // The text whose height sets a measured row height.
  static constexpr const char* kRowHeightSample = "行高测试";

  void SetMargins(int left, int right, int top, int bottom);
  void SetBandDistances(int header, int footer);
  // A positive height, or -1 for the measured height. Other values are
  // corrected when the job is laid out.
  void SetBodyRowHeight(int height) { m_bodyRowHeight = height; }
  void AddTitleText(std::string text, PrintTextKind kind, PrintAlign align, int size, std::string face);
  void AddFooterText(std::string text, PrintTextKind kind, PrintAlign align, int size, std::string face);
  int AddColumn(int index, std::string title, PrintAlign align, int width) {
    return m_grid.AddColumn(index, std::move(title), align, width);
  }
  int AddRow(std::string firstCell) { return m_grid.AddRow(std::move(firstCell)); }
  void SetCell(int row, int column, std::string text) { m_grid.SetCell(row, column, std::move(text)); }

  // Computes the geometry for a paper of that size, fits the columns between
  // the margins and paginates; measures the header row (and a body row height
  // of -1) on the canvas the first time. Returns the page count.
  int LayOutPages(PrintCanvas& canvas, int paperWidth, int paperHeight);
  // Draws page (1-based) as laid out by the last LayOutPages; a page outside
  // the job draws nothing.
  void DrawPage(PrintCanvas& canvas, int page) const;

  int pageCount() const { return m_pages.pageCount; }
  const Pagination& pagination() const { return m_pages; }
  const PrintGeometry& geometry() const { return m_geometry; }
  const PrintGrid& grid() const { return m_grid; }
  // The columns as printed: the grid's widths and the job's fonts, or all scaled
  // by one factor when the table is wider than the space between the margins.
  const ColumnFit& columnFit() const { return m_fit; }
  int headerDistance() const { return m_headerDistance; }
  int footerDistance() const { return m_footerDistance; }
  int headerRowHeight() const { return m_headerRowHeight; }
  // The body row height the layout uses (measured or corrected).
  int bodyRowHeight() const { return m_usedBodyRowHeight; }
  const std::vector<PrintTextItem>& titleTexts() const { return m_titleTexts; }
  const std::vector<PrintTextItem>& footerTexts() const { return m_footerTexts; }

 private:
  void DeriveGeometry();

  int m_leftMargin = 190, m_rightMargin = 190, m_topMargin = 250, m_bottomMargin = 250;
  int m_headerDistance = 130, m_footerDistance = 130;
  int m_headerRowHeight = kAutoRowHeight;
  int m_bodyRowHeight = kAutoRowHeight;
  int m_usedBodyRowHeight = 1;
  PrintFont m_headerFont{105, "宋体"};
  PrintFont m_bodyFont{105, "宋体"};
  PrintGeometry m_geometry;
  Pagination m_pages;
  PrintGrid m_grid;
  ColumnFit m_fit;
  std::vector<PrintTextItem> m_titleTexts;
  std::vector<PrintTextItem> m_footerTexts;
};

}  // namespace tabulon
