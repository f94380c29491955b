// Rarity of a Critlet species.
#pragma once

#include "engine/core/Fields.h"
#include "game/core/GameNamespace.h"

namespace critlets {

enum class Rarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3, Diamond = 4 };

}  // namespace critlets

template <>
struct engine::EnumNames<critlets::Rarity> {
  static constexpr EnumEntry entries[] = {{"Common", 0}, {"Rare", 1}, {"Epic", 2}, {"Legendary", 3}, {"Diamond", 4}};
};

namespace critlets {

/// The rarity's name as the species screens show it ("Epic"); empty for a value out of range.
[[nodiscard]] constexpr const char* RarityName(Rarity rarity) {
  for (const engine::EnumEntry& entry : engine::EnumNames<Rarity>::entries) {
    if (entry.value == static_cast<int>(rarity)) return entry.name;
  }
  return "";
}

}  // namespace critlets
