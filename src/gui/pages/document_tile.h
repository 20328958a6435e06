#pragma once
// Tiles and previews of the files Qt's image readers do not draw: PDF and
// Illustrator pages rendered by poppler, HEIC/HEIF/AVIF pictures decoded by
// libheif; for what cannot be drawn (EPS, CorelDRAW, a locked PDF) a page
// outline of the file's proportions with its kind written on it.

#include <QImage>
#include <QSize>

#include <filesystem>

namespace tabulon {

// True when the file's extension names a kind drawn here.
bool IsDocumentTileFile(const std::filesystem::path& path);

// The first page or the picture, drawn to fit inside fit; null when it cannot
// be drawn. Any thread.
QImage DrawDocumentPicture(const std::filesystem::path& path, QSize fit);

// The browse page's tile: the picture fitted in the box with the tile's frame,
// else the page outline. Any thread.
QImage DrawDocumentTile(const std::filesystem::path& path, QSize box);

}  // namespace tabulon
