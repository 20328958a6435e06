/*
 * Converts a path's bytes to display text through the core's DisplayTextFromBytes.
 */
#include "gui/app/path_io.h"

#include "core/text/gb18030.h"

namespace tabulon {

QString DisplayText(const std::string& bytes) {
  return QString::fromStdString(DisplayTextFromBytes(bytes));
}

}  // namespace tabulon
