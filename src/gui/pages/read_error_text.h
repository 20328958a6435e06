#pragma once
// Why a folder could not be read, in the words the pages show.

#include <QString>

namespace tabulon {

// The reason for an errno value from opening or listing a folder.
QString ReadErrorText(int error);

}  // namespace tabulon
