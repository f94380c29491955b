// A sprite in an interface rectangle, optionally filled only in part (bars, timers, loading progress).
#pragma once

#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// How a fill below 1 is drawn: from the left edge, from the bottom edge, or clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial };

template <>
struct EnumNames<FillMethod> {
  static constexpr EnumEntry entries[] = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial", 2}};
};

class Image final : public Graphic {
 public:
  static constexpr const char* TypeName = "Image";
  static void Declare(Fields<Image>& f);

  /// The share drawn, limited to 0..1 (content may hold any number).
  [[nodiscard]] float GetFillAmount() const;
  [[nodiscard]] bool IsFilledInPart() const { return GetFillAmount() < 1.0f; }

  void SetFillAmount(float value);
  void SetSprite(SpriteId value) { sprite = std::move(value); }

  SpriteId sprite;                               // empty: a plain rectangle of `color`
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;                          // share drawn, 0..1
  bool preserveAspect = false;                   // the front end keeps the sprite's proportions
};

}  // namespace engine
