// Object layers: numbers 0..31 with names; masks select layers for ray casts and drawing.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kTransparentFX = 1;
inline constexpr int kIgnoreRaycast = 2;  // never hit by ray casts
inline constexpr int kWater = 4;
inline constexpr int kUI = 5;
inline constexpr uint32_t kAll = 0xFFFFFFFFu;
}  // namespace layers

class LayerMask {
 public:
  /// Layer number of a name ("Default", "Ignore Raycast", "UI", ...), or -1 when unknown.
  [[nodiscard]] static int NameToLayer(std::string_view name);
  [[nodiscard]] static std::string_view LayerToName(int layer);
  /// Names a layer (for the slots that the built-in names leave free); false when the slot is taken.
  static bool DefineLayer(int layer, std::string_view name);
  [[nodiscard]] static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
};

}  // namespace engine
