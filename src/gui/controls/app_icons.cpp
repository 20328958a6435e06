#include "gui/controls/app_icons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace tabulon {

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // A photo print with a ruler along its edge.
    p.setBrush(QColor(30, 110, 200));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.12, s * 0.12);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.45));
    p.setBrush(QColor(250, 190, 40));
    p.drawEllipse(QRectF(s * 0.26, s * 0.26, s * 0.16, s * 0.16));
    p.setPen(QPen(Qt::white, qMax(1.0, s / 24)));
    p.drawLine(QPointF(s * 0.2, s * 0.78), QPointF(s * 0.8, s * 0.78));
    for (int i = 0; i <= 6; ++i) {
      qreal x = s * 0.2 + i * s * 0.1;
      p.drawLine(QPointF(x, s * 0.78), QPointF(x, s * (i % 2 ? 0.74 : 0.71)));
    }
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

QIcon StandardIcon(ButtonIcon which) {
  QStyle* style = QApplication::style();
  switch (which) {
    case ButtonIcon::Settings: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case ButtonIcon::Print: return style->standardIcon(QStyle::SP_DriveFDIcon);
    case ButtonIcon::Export: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case ButtonIcon::Merge: return style->standardIcon(QStyle::SP_FileDialogListView);
    case ButtonIcon::Exit: return style->standardIcon(QStyle::SP_DialogCloseButton);
    case ButtonIcon::Help: return style->standardIcon(QStyle::SP_DialogHelpButton);
    case ButtonIcon::Delete: return style->standardIcon(QStyle::SP_TrashIcon);
    case ButtonIcon::Clear: return style->standardIcon(QStyle::SP_DialogResetButton);
    case ButtonIcon::Apply: return style->standardIcon(QStyle::SP_DialogApplyButton);
    case ButtonIcon::AddRow: return style->standardIcon(QStyle::SP_FileDialogNewFolder);
    case ButtonIcon::ScanTab: return style->standardIcon(QStyle::SP_DirOpenIcon);
    case ButtonIcon::BrowseTab: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case ButtonIcon::CalcTab: return style->standardIcon(QStyle::SP_ComputerIcon);
  }
  return {};
}

}  // namespace tabulon
