#pragma once
// The program's icons: the window icon is drawn from gui/res/tabulon.svg at build time;
// buttons and tabs use the style's standard pictures.

#include <QIcon>

namespace tabulon {

QIcon AppIcon();

enum class ButtonIcon { Settings, Print, Export, Merge, Exit, Help, Delete, Clear, Apply, AddRow,
                        ScanTab, BrowseTab, CalcTab };
QIcon StandardIcon(ButtonIcon which);

}  // namespace tabulon
