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

// A picture decoded to fit a box: its pixels at the size TileRect gives for
// the box (never larger than stored), and the size stored in the file.
struct DecodedPicture {
  QImage image;          // null when there is nothing to draw
  QSize storedSize;
  bool damaged = false;  // opened, but refused by the display budget or not decodable
};

// Decodes the file at the size it is drawn in the box, within the display
// budget; a picture refused by the budget, damaged or cancelled gives no image.
// A JPEG whose EXIF thumbnail is at least as large as the drawn picture and has
// its proportions gives that thumbnail instead. Any thread.
DecodedPicture DecodeWithin(const std::filesystem::path& path, QSize box,
                            const DisplayCancelled& cancelled = {});

// The tile of a file: DecodeWithin the box, then ComposeTile; the blank tile
// when there is no image. Any thread.
QImage DrawTile(const std::filesystem::path& path, QSize box, const DisplayCancelled& cancelled = {});

}  // namespace tabulon
