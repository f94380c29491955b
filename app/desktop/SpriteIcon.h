// Stand-in art for sprites: every sprite id gets its own rounded icon, a colour and an initial.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace app {

enum class IconShape { RoundedSquare, Circle };

struct SpriteIcon {
  engine::Color color;    // fill, soft and fairly light
  engine::Color rim;      // border, a darker shade of the fill
  IconShape shape = IconShape::RoundedSquare;  // from the hash too
  std::string initial;    // one upper-case letter or digit (UTF-8), empty when the id has none
};

/// FNV-1a of the id: stable across runs and platforms, so a sprite always looks the same.
[[nodiscard]] uint32_t HashSpriteId(std::string_view id);
/// The icon of a sprite id. The initial comes from the id's last path part, skipping generic words
/// ("ui/icon_coin" -> "C").
[[nodiscard]] SpriteIcon IconFor(std::string_view id);

}  // namespace app
