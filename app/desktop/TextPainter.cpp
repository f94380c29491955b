/*
 * Breaks UTF-8 text into lines, places them in a rectangle and hands them to ImGui. Layout splits
 * and measures first and aligns afterwards, since vertical placement needs the final line count;
 * Draw only replays the result, so one layout can be drawn several times. Lines hold pointers into
 * the caller's text, which must outlive the layout.
 */
#include "app/desktop/TextPainter.h"

#include <cfloat>
#include <cmath>
#include <imgui.h>

#include "app/desktop/FontBank.h"

namespace app {

namespace {

constexpr float kLineSpacing = 1.15f;  // line advance per font size

// Skips a whole UTF-8 character by passing its continuation bytes (10xxxxxx). It needs s < end, as
// the first step isn't checked.
const char* NextCodePoint(const char* s, const char* end) {
  ++s;
  while (s < end && (static_cast<unsigned char>(*s) & 0xC0) == 0x80) ++s;
  return s;
}

// Relies on the anchors being numbered row by row, three to a row: value 5 gives column 2 (right)
// and row 1 (middle).
int Column(engine::TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(engine::TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

glm::vec2 TextLayout::CaretPosition() const {
  if (lines.empty()) return {0, 0};
  const TextLine& last = lines.back();
  return {last.origin.x + last.width, last.origin.y};
}

TextLayout TextPainter::Layout(std::string_view text, const engine::Rect& rect, const TextStyle& style) {
  TextLayout layout;
  layout.pixelSize = style.pixelSize;
  layout.font = fonts.Get(style.pixelSize, style.bold);
  layout.lineHeight = style.pixelSize * kLineSpacing;
  ImFont* font = layout.font;
  if (!font || style.pixelSize <= 0) return layout;
  const float scale = style.pixelSize / font->FontSize;
  const char* const textEnd = text.data() + text.size();
  const char* paragraph = text.data();
  while (true) {
    const char* paragraphEnd = paragraph;
    while (paragraphEnd < textEnd && *paragraphEnd != '\n') ++paragraphEnd;
    const char* s = paragraph;
    // An empty paragraph still gets a line, so blank lines take up height and empty text has a
    // caret position.
    if (s == paragraphEnd) layout.lines.push_back(TextLine{s, s, {}, 0});
    while (s < paragraphEnd) {
      const char* e = style.wrap && rect.width > 0 ? font->CalcWordWrapPositionA(scale, s, paragraphEnd, rect.width)
                                                   : paragraphEnd;
      // Moves on by at least one character when not even one fits the width; otherwise the loop
      // would never end.
      if (e <= s) e = NextCodePoint(s, paragraphEnd);
      // Spaces at the break are left out of the width, where they would shift centred and
      // right-aligned lines, and are skipped before the next line starts.
      const char* visibleEnd = e;
      while (visibleEnd > s && visibleEnd[-1] == ' ') --visibleEnd;
      const float width = font->CalcTextSizeA(style.pixelSize, FLT_MAX, 0, s, visibleEnd).x;
      layout.lines.push_back(TextLine{s, visibleEnd, {}, width});
      s = e;
      while (s < paragraphEnd && *s == ' ') ++s;
    }
    if (paragraphEnd >= textEnd) break;
    paragraph = paragraphEnd + 1;
  }
  // The last line counts its font size, not a full advance: three lines at 20 pixels take 2 * 23 +
  // 20 = 66.
  const float blockHeight =
      static_cast<float>(layout.lines.size() - 1) * layout.lineHeight + style.pixelSize;
  float y = rect.y;
  switch (Row(style.alignment)) {
    case 1: y = rect.y + (rect.height - blockHeight) * 0.5f; break;
    case 2: y = rect.y + rect.height - blockHeight; break;
    default: break;
  }
  for (TextLine& line : layout.lines) {
    float x = rect.x;
    switch (Column(style.alignment)) {
      case 1: x = rect.x + (rect.width - line.width) * 0.5f; break;
      case 2: x = rect.x + rect.width - line.width; break;
      default: break;
    }
    // Whole pixels keep the glyphs as sharp as they were baked.
    line.origin = {std::round(x), std::round(y)};
    y += layout.lineHeight;
  }
  return layout;
}

void TextPainter::Draw(ImDrawList& list, const TextLayout& layout, unsigned int color) const {
  if (!layout.font || (color & IM_COL32_A_MASK) == 0) return;
  for (const TextLine& line : layout.lines) {
    if (line.begin == line.end) continue;
    list.AddText(layout.font, layout.pixelSize, ImVec2(line.origin.x, line.origin.y), color, line.begin, line.end);
  }
}

TextLayout TextPainter::DrawInRect(ImDrawList& list, std::string_view text, const engine::Rect& rect,
                                   const TextStyle& style) {
  TextLayout layout = Layout(text, rect, style);
  Draw(list, layout, style.color);
  return layout;
}

glm::vec2 TextPainter::Measure(std::string_view text, float pixelSize, bool bold) {
  ImFont* font = fonts.Get(pixelSize, bold);
  if (!font) return {0, 0};
  const ImVec2 size = font->CalcTextSizeA(pixelSize, FLT_MAX, 0, text.data(), text.data() + text.size());
  return {size.x, pixelSize};
}

}  // namespace app
