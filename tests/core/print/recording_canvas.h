#pragma once
// A print canvas that records what is drawn on it; text is 37 high in every
// font, so a measured row is 57 (37 + 2 * 10) as on the reference A4 page. At
// 10.5 points a character is 37 wide (19 for ASCII), in proportion at other sizes.

#include <string>
#include <vector>

#include "core/print/print_canvas.h"

namespace tabulon::test {

class RecordingCanvas : public PrintCanvas {
 public:
  struct Text {
    PrintRect rect;
    std::string text;
    PrintFont font;
    PrintAlign align;
  };
  struct Line {
    int x1, y1, x2, y2;
  };

  int TextHeight(const PrintFont&, std::string_view) override {
    ++measured;
    return 37;
  }
  int TextWidth(const PrintFont& font, std::string_view text) override {
    int w = 0;
    for (char c : text) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80) w += 19;
      else if (b >= 0xC0) w += 37;  // the lead byte of a character
    }
    return w * font.size / 105;
  }
  void DrawText(const PrintRect& rect, std::string_view text, const PrintFont& font,
                PrintAlign align) override {
    texts.push_back({rect, std::string(text), font, align});
  }
  void DrawLine(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2}); }

  void Clear() {
    texts.clear();
    lines.clear();
  }
  const Text* Find(const std::string& text) const {
    for (const Text& t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }

  int measured = 0;
  std::vector<Text> texts;
  std::vector<Line> lines;
};

}  // namespace tabulon::test
