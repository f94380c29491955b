/*
 * Declares the label's fields, sets its default colour and turns its font size into screen pixels.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Text::Declare(Fields<Text>& f) {
  DeclareGraphic(f);
  f.Add("text", &Text::text);
  f.Add("fontSize", &Text::fontSize);
  f.Add("alignment", &Text::alignment);
  f.Add("wrap", &Text::wrap);
  f.Add("bold", &Text::bold);
}

Text::Text() { color = Color::FromBytes(50, 50, 50); }

float Text::GetPixelFontSize() const {
  const RectTransform* rect = GetRectTransform();
  // At 2 pixels per unit, size 14 gives 28.
  return rect ? static_cast<float>(fontSize) * rect->GetPixelsPerUnit() : 0.0f;
}

}  // namespace engine
