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
