// Stand-in art for sprites: every sprite id gets its own rounded icon, a colour and an initial; the
// interface's own pieces (buttons, stars, rays, rarities, cells, the lock) have fixed looks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace app {

enum class IconShape {
  RoundedSquare,
  Circle,
  Star,   // five points
  Rays,   // light rays from the middle, fading outwards
  Gem,    // a cut stone, point down
  Lock,   // a padlock
};

struct SpriteIcon {
  engine::Color color;    // fill, soft and fairly light
  engine::Color rim;      // border, a darker shade of the fill
  IconShape shape = IconShape::RoundedSquare;  // from the hash too
  std::string initial;    // one upper-case letter or digit (UTF-8), empty when the id has none
  int count = 1;          // shapes side by side (a row of stars)
};

/// FNV-1a of the id: stable across runs and platforms, so a sprite always looks the same.
[[nodiscard]] uint32_t HashSpriteId(std::string_view id);
/// The icon of a sprite id: a fixed look for the interface's own pieces (see FixedIcon); otherwise one
/// made from the id, whose initial comes from its last path part, skipping generic words
/// ("ui/icon_coin" -> "C").
[[nodiscard]] SpriteIcon IconFor(std::string_view id);
/// The fixed look of an interface sprite ("ui/button-green", "ui/star-on", "rarity/Epic-back", ...),
/// false for any other id.
[[nodiscard]] bool FixedIcon(std::string_view id, SpriteIcon& icon);

}  // namespace app
