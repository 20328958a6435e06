/*
 * Creates one tool button owned by the given parent, with its text beside a standard icon.
 */
#include "gui/controls/tool_button.h"

#include <QToolButton>

namespace tabulon {

QToolButton* MakeToolButton(const QString& text, ButtonIcon icon, const char* name, QWidget* parent,
                            ToolButtonLook look) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  b->setIcon(StandardIcon(icon));
  // An empty size keeps the style's own icon size.
  if (!look.iconSize.isEmpty()) b->setIconSize(look.iconSize);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(look.autoRaise);
  return b;
}

}  // namespace tabulon
