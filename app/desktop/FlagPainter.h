// The flags of coaches and league rivals: invented flags painted from their number ("flag/7"), each a
// field pattern in two or three colours with an emblem, so that two numbers never look alike.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "app/desktop/Paint.h"
#include "engine/math/Color.h"

struct ImDrawList;

namespace app {

enum class FlagField { Bands, Columns, Diagonal, Cross, Wedge, Stripes, Quarters, Border };
enum class FlagEmblem { None, Disc, Star, Diamond, Ring };

struct FlagDesign {
  FlagField field = FlagField::Bands;
  std::array<uint32_t, 3> colours{};  // 0xRRGGBB: the field's colours, the third often the emblem's ground
  FlagEmblem emblem = FlagEmblem::None;
  uint32_t emblemColour = 0;          // 0xRRGGBB
};

class FlagPainter {
 public:
  static constexpr int kFlags = 24;  // "flag/0" to "flag/23"

  /// The number of a flag sprite id, or nothing for any other id (and numbers out of range).
  [[nodiscard]] static std::optional<int> FlagNumber(std::string_view spriteId);
  [[nodiscard]] static FlagDesign Design(int number);
  /// The flag filling the part (from, to) of a quad, tinted.
  static void Draw(ImDrawList& list, int number, const Quad& quad, glm::vec2 from, glm::vec2 to, const engine::Color& tint);
};

}  // namespace app
