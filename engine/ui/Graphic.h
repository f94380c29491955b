// Base of what an interface draws (images and text labels): a colour and whether it catches the pointer.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  static constexpr const char* TypeName = "Graphic";
  static constexpr bool kInterfaceTree = true;  // adding or removing one reshapes the interface

  /// The RectTransform on this object; null when it has none (then it is neither drawn nor hit).
  [[nodiscard]] RectTransform* GetRectTransform() const;
  /// The colour to draw with: `color` tinted by the button, toggle or other control that targets it.
  [[nodiscard]] Color GetDrawColor() const;
  /// The screen area this graphic is clipped to (the views of the scroll rects above it); none when unclipped.
  [[nodiscard]] std::optional<Rect> GetScreenClipRect() const;

  void SetColor(const Color& value) { color = value; }

  Color color = kWhite;        // multiplies the sprite or the glyphs
  bool raycastTarget = true;   // catches the pointer (and so counts as interface under it)

 protected:
  template <class T>
  static void DeclareGraphic(Fields<T>& f) {
    f.template Add<Color>("color", &T::color);
    f.template Add<bool>("raycastTarget", &T::raycastTarget);
  }

 private:
  friend class Selectable;
  Color tint = kWhite;  // set by the control that targets this graphic
};

}  // namespace engine
