// Lays text out in a screen rectangle (wrapping, the nine alignments) and draws it with the FontBank.
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

struct ImDrawList;
struct ImFont;

namespace app {

class FontBank;

struct TextStyle {
  float pixelSize = 14;                                   // font size in screen pixels
  bool bold = false;                                      // DejaVu Sans Bold
  engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;  // where the lines sit in the rectangle
  bool wrap = true;                                       // break at the rectangle's width
  unsigned int color = 0xFFFFFFFFu;                       // ImGui colour (ABGR)
};

struct TextLine {
  const char* begin = nullptr;  // first byte, inside the laid out text
  const char* end = nullptr;    // past the last byte shown (trailing spaces left out)
  glm::vec2 origin{0.0f};  // top left of the line, screen pixels
  float width = 0;         // pixels
};

/// Lines and where they go; the last line's end is where a caret goes.
struct TextLayout {
  std::vector<TextLine> lines;  // top to bottom
  ImFont* font = nullptr;       // baked font drawn with, scaled to pixelSize
  float pixelSize = 0;          // pixels
  float lineHeight = 0;         // pixels from one line to the next
  [[nodiscard]] glm::vec2 CaretPosition() const;
};

class TextPainter {
 public:
  explicit TextPainter(FontBank& fontBank) : fonts(fontBank) {}

  [[nodiscard]] TextLayout Layout(std::string_view text, const engine::Rect& rect, const TextStyle& style);
  void Draw(ImDrawList& list, const TextLayout& layout, unsigned int color) const;
  /// Layout and draw in one; returns the layout (for a caret).
  TextLayout DrawInRect(ImDrawList& list, std::string_view text, const engine::Rect& rect, const TextStyle& style);
  /// The size of one unwrapped line.
  [[nodiscard]] glm::vec2 Measure(std::string_view text, float pixelSize, bool bold);

 private:
  FontBank& fonts;  // owned by the renderer
};

}  // namespace app
