#pragma once
// HEIC/HEIF/AVIF pictures decoded by libheif for display (Qt reads none of them).

#include <QImage>
#include <QSize>

#include <filesystem>

namespace tabulon {

// The most pixels a HEIF picture may claim to be decoded for display.
inline constexpr qint64 kMaxHeifDisplayPixels = qint64{120} * 1000 * 1000;

// The primary picture, turned and mirrored as the file says, scaled to fit
// inside fit; null when it cannot be decoded or claims more pixels than
// kMaxHeifDisplayPixels. Any thread.
QImage DecodeHeifPicture(const std::filesystem::path& path, QSize fit);

}  // namespace tabulon
