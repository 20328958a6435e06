#pragma once
// One thumbnail tile: a white box of the tile size, the picture fitted inside
// with its aspect ratio, a light grey frame. A picture that cannot be read
// leaves the tile white with its frame.

#include <QImage>
#include <QRect>
#include <QSize>

#include <filesystem>

#include "gui/app/display_decoder.h"

namespace tabulon {

// Where a picture of the given pixel size is drawn in a tile. The box ratio is
// taken in single precision, the picture's in double, and sizes are cut toward
// zero, so a 400 x 300 picture in 100 x 90 is drawn 100 x 75 at (0, 7). An
// empty picture size gives an empty rectangle.
QRect TileRect(QSize picture, QSize box);

// A white tile with the frame and nothing drawn.
QImage BlankTile(QSize box);

// The tile of a picture already decoded: drawn into the rectangle TileRect
// gives for its stored size.
QImage ComposeTile(const QImage& decoded, QSize storedSize, QSize box);

// Decodes the file at the tile size within the display budget and draws the
// tile; a picture refused by the budget, damaged or cancelled gives the blank
// tile. A JPEG whose EXIF thumbnail is at least as large as the drawn picture
// and has its proportions is drawn from that thumbnail. Any thread.
QImage DrawTile(const std::filesystem::path& path, QSize box, const DisplayCancelled& cancelled = {});

}  // namespace tabulon
