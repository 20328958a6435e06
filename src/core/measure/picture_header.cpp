/*
 * Fills each resolution axis that is not finite or not above 0 with kDefaultDpi, each axis on its
 * own.
 */
#include "core/measure/picture_header.h"

#include <cmath>

namespace tabulon {

bool IsUsableDpi(double dpi) { return std::isfinite(dpi) && dpi > 0; }

void ApplyDefaultDpi(PictureHeader& header) {
  if (!IsUsableDpi(header.xDpi)) header.xDpi = kDefaultDpi;
  if (!IsUsableDpi(header.yDpi)) header.yDpi = kDefaultDpi;
}

}  // namespace tabulon
