#pragma once
// The sizes the icon is drawn in at build time: the window icon, the theme's PNGs
// and the Windows .ico all hold these.

namespace tabulon {

inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace tabulon
