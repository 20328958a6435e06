#pragma once
// The middle of the main window: the tab strip on top, the totals row, and the
// list area (preview pane and result list) below. Every change of height is shared
// half and half between the tab strip and the list area, the tab strip's half
// truncated toward zero; the totals row keeps its height.

#include <QWidget>

namespace tabulon {

class MiddleArea : public QWidget {
  Q_OBJECT

 public:
  MiddleArea(QWidget* tabs, QWidget* totals, QWidget* preview, QWidget* list,
             QWidget* parent = nullptr);

  void SetPreviewVisible(bool on);

  // As wide as the totals row needs (its controls never overlap or get cut),
  // and tall enough for the row, the pages' least size and a little of the list.
  QSize minimumSizeHint() const override;

  static constexpr int kGap = 4;
  static constexpr int kMinPartHeight = 60;  // of the tabs and of the list, at the least
  // Share of the first height the tab strip gets, as in the Windows version's window.
  static constexpr double kTabShare = 0.53;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Arrange();

  QWidget* m_tabs;
  QWidget* m_totals;
  QWidget* m_preview;
  QWidget* m_list;
  bool m_previewVisible = false;
  int m_baseAvailable = -1;  // height shared by the tab strip and the list at first layout
  int m_baseTabHeight = 0;
};

}  // namespace tabulon
