// The HUD's pictures, painted from their sprite id ("hud/settings", "ui/coin", ...): a gear, a Critlet,
// a shop stall, a heart, an arrow up, two coins, an island and the coin, each on its own tile, so
// that no button is told apart by a letter.
#pragma once

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "app/desktop/Paint.h"
#include "engine/math/Color.h"

struct ImDrawList;

namespace app {

enum class HudPicture { Settings, Collection, Shop, Heal, Boost, DoubleCoins, Island, Map, Coin };

class HudIconPainter {
 public:
  /// The picture of a sprite id, or nothing for any other id.
  [[nodiscard]] static std::optional<HudPicture> PictureFor(std::string_view spriteId);
  /// The picture filling the part (from, to) of a quad, tinted.
  static void Draw(ImDrawList& list, HudPicture picture, const Quad& quad, glm::vec2 from, glm::vec2 to,
                   const engine::Color& tint);
};

}  // namespace app
