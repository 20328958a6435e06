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
  void SetBodyRowHeight(int height) { bodyRowHeight_ = height; }
  void AddTitleText(std::string text, PrintTextKind kind, PrintAlign align, int size, std::string face);
  void AddFooterText(std::string text, PrintTextKind kind, PrintAlign align, int size, std::string face);
  int AddColumn(int index, std::string title, PrintAlign align, int width) {
    return grid_.AddColumn(index, std::move(title), align, width);
  }
  int AddRow(std::string firstCell) { return grid_.AddRow(std::move(firstCell)); }
  void SetCell(int row, int column, std::string text) { grid_.SetCell(row, column, std::move(text)); }

  // Computes the geometry for a paper of that size, fits the columns between
  // the margins and paginates; measures the header row (and a body row height
  // of -1) on the canvas the first time. Returns the page count.
  int LayOutPages(PrintCanvas& canvas, int paperWidth, int paperHeight);
  // Draws page (1-based) as laid out by the last LayOutPages; a page outside
  // the job draws nothing.
  void DrawPage(PrintCanvas& canvas, int page) const;

  int pageCount() const { return pages_.pageCount; }
  const Pagination& pagination() const { return pages_; }
  const PrintGeometry& geometry() const { return geometry_; }
  const PrintGrid& grid() const { return grid_; }
  // The columns as printed: the grid's widths and the job's fonts, or all scaled
  // by one factor when the table is wider than the space between the margins.
  const ColumnFit& columnFit() const { return fit_; }
  int headerDistance() const { return headerDistance_; }
  int footerDistance() const { return footerDistance_; }
  int headerRowHeight() const { return headerRowHeight_; }
  // The body row height the layout uses (measured or corrected).
  int bodyRowHeight() const { return usedBodyRowHeight_; }
  const std::vector<PrintTextItem>& titleTexts() const { return titleTexts_; }
  const std::vector<PrintTextItem>& footerTexts() const { return footerTexts_; }

 private:
  void DeriveGeometry();

  int leftMargin_ = 190, rightMargin_ = 190, topMargin_ = 250, bottomMargin_ = 250;
  int headerDistance_ = 130, footerDistance_ = 130;
  int headerRowHeight_ = kAutoRowHeight;
  int bodyRowHeight_ = kAutoRowHeight;
  int usedBodyRowHeight_ = 1;
  PrintFont headerFont_{105, "宋体"};
  PrintFont bodyFont_{105, "宋体"};
  PrintGeometry geometry_;
  Pagination pages_;
  PrintGrid grid_;
  ColumnFit fit_;
  std::vector<PrintTextItem> titleTexts_;
  std::vector<PrintTextItem> footerTexts_;
};

}  // namespace tabulon
