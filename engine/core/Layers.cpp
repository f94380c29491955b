/*
 * Keeps one table of 32 layer names, shared by the whole program, and looks it up in both
 * directions. The built-in names are filled in on first use, and DefineLayer can add to the slots
 * left empty.
 */
#include "engine/core/Layers.h"

#include <array>
#include <string>

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[layers::kDefault] = "Default";
    n[layers::kTransparentFX] = "TransparentFX";
    n[layers::kIgnoreRaycast] = "Ignore Raycast";
    n[layers::kWater] = "Water";
    n[layers::kUI] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  const auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    // Empty slots are skipped, so looking up an empty name gives -1 instead of the first unnamed
    // layer.
    if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

bool LayerMask::DefineLayer(int layer, std::string_view name) {
  if (layer < 0 || layer >= 32) return false;
  auto& slot = Names()[static_cast<std::size_t>(layer)];
  // Repeating a name is fine: layer 5 accepts "UI" again but refuses "HUD".
  if (!slot.empty() && slot != name) return false;
  slot = std::string(name);
  return true;
}

}  // namespace engine
