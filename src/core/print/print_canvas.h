#pragma once
// What a print job draws onto: text in a rectangle, lines, and text measuring.
// Every coordinate is in tenths of a millimetre from the paper's top-left
// corner, x to the right and y downward. Font sizes are in tenths of a point.

#include <string>
#include <string_view>

namespace tabulon {

struct PrintRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const PrintRect&) const = default;
};

enum class PrintHAlign { Left, Center, Right };
enum class PrintVAlign { Center, Bottom };

struct PrintAlign {
  PrintHAlign h = PrintHAlign::Center;
  PrintVAlign v = PrintVAlign::Center;
  bool operator==(const PrintAlign&) const = default;
};

struct PrintFont {
  int size = 105;     // tenths of a point
  std::string face;   // UTF-8 face name, e.g. "宋体"
  bool operator==(const PrintFont&) const = default;
};

class PrintCanvas {
 public:
  virtual ~PrintCanvas() = default;

  // Height of the single-line bounding box of the text in the font.
  virtual int TextHeight(const PrintFont& font, std::string_view text) = 0;
  // Width of the text on one line in the font.
  virtual int TextWidth(const PrintFont& font, std::string_view text) = 0;
  // One line of text, aligned in the rectangle and clipped to it; never wrapped.
  virtual void DrawText(const PrintRect& rect, std::string_view text, const PrintFont& font,
                        PrintAlign align) = 0;
  // A line one device pixel wide.
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
};

}  // namespace tabulon
