/*
 * Supplies the window icon from PNG resources at each size in kIconSizes, and maps each ButtonIcon
 * to a standard picture of the current style. AppIcon lets QIcon choose among its sizes.
 * StandardIcon asks QApplication::style() on every call, so it follows the style in use at that
 * moment.
 */
#include "gui/controls/app_icons.h"

#include <QApplication>
#include <QStyle>

#include "gui/res/icon_sizes.h"

namespace tabulon {

QIcon AppIcon() {
  // The PNGs the build drew from gui/res/tabulon.svg, as the desktop theme's are.
  QIcon icon;
  for (int size : kIconSizes)
    icon.addFile(QStringLiteral(":/icons/%1/" TABULON_APP_ID ".png").arg(size), QSize(size, size));
  return icon;
}

QIcon StandardIcon(ButtonIcon which) {
  // Read on every call, so icons follow a style set after start.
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
  // Reached only for a value outside the enumerators; it gives a null icon.
  return {};
}

}  // namespace tabulon
