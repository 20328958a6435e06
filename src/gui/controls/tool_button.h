#pragma once
// The text-beside-icon tool buttons of the window and its pages.

#include <QSize>

#include "gui/controls/app_icons.h"

class QString;
class QToolButton;
class QWidget;

namespace tabulon {

struct ToolButtonLook {
  QSize iconSize;      // empty: the style's size
  bool autoRaise = false;
};

// A button with that text, standard icon and object name.
QToolButton* MakeToolButton(const QString& text, ButtonIcon icon, const char* name, QWidget* parent,
                            ToolButtonLook look);

}  // namespace tabulon
