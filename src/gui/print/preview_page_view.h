#pragma once
// The pages of the print preview, one below the other on a grey ground. A page
// is drawn only when it comes into view, and the last few drawn pages are kept,
// so a long job opens as fast as a short one.

#include <QAbstractScrollArea>
#include <QImage>
#include <QSize>

#include <deque>
#include <functional>
#include <utility>

namespace tabulon {

class PreviewPageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Draws page (1-based) at a scale of image pixels per paper unit.
  using PageDrawer = std::function<QImage(int page, double pixelsPerUnit)>;

  explicit PreviewPageView(QWidget* parent = nullptr);

  // Shows pageCount pages of paper (in paper units, tenths of a millimetre),
  // each drawn by drawer when it first comes into view; starts at page 1.
  void SetPages(int pageCount, QSize paper, PageDrawer drawer);

  int pageCount() const { return m_pageCount; }
  // The page at the top of the view (the one shown last by ShowPage).
  int currentPage() const { return m_current; }
  // Screen pixels per paper unit.
  double zoom() const { return m_zoom; }
  // How many page images were drawn so far (each zoom draws anew).
  long pagesDrawn() const { return m_pagesDrawn; }

  // Scrolls page (clamped to the job) to the top of the view.
  void ShowPage(int page);
  void ZoomIn();
  void ZoomOut();
  // Fits the page's width, or the whole page, into the view; kept on resizing.
  void FitWidth();
  void FitPage();

 Q_SIGNALS:
  void currentPageChanged(int page);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  enum class Fit { None, Width, Page };

  QSize PagePixels() const;
  int Pitch() const { return PagePixels().height() + kGap; }
  void SetZoom(double zoom, Fit fit);
  void ApplyFit();
  void UpdateScrollBars();
  void SetCurrent(int page);
  const QImage& PageImage(int page);

  static constexpr int kGap = 12;
  static constexpr std::size_t kKeptPages = 12;

  int m_pageCount = 0;
  QSize m_paper{2100, 2970};
  PageDrawer m_drawer;
  double m_zoom = 0.3;
  Fit m_fit = Fit::Page;
  int m_current = 1;
  bool m_scrollingToPage = false;
  long m_pagesDrawn = 0;
  // Most recently used first.
  std::deque<std::pair<int, QImage>> m_kept;
};

}  // namespace tabulon
