// The shop island's enumerations: the kinds of building, of skin cell and of farm upgrade.
#pragma once

#include "engine/core/Fields.h"
#include "game/core/GameNamespace.h"

namespace critlets {

/// What standing still in a building's volume does (ShopIslandManager::Triggered).
enum class BuildType { Skins = 0, Hats = 1, Farm = 2, Arena = 3, Map = 4 };
/// How a skin is unlocked: by a number of rewarded videos or by a price in coins.
enum class SkinCellType { RV = 0, Coins = 1 };
/// The farm's two upgrades; the value is the suffix of its stored key ("Farm" + value).
enum class FarmType { Capacity = 0, Farming = 1 };

}  // namespace critlets

template <>
struct engine::EnumNames<critlets::BuildType> {
  static constexpr EnumEntry entries[] = {{"Skins", 0}, {"Hats", 1}, {"Farm", 2}, {"Arena", 3}, {"Map", 4}};
};
template <>
struct engine::EnumNames<critlets::SkinCellType> {
  static constexpr EnumEntry entries[] = {{"RV", 0}, {"Coins", 1}};
};
template <>
struct engine::EnumNames<critlets::FarmType> {
  static constexpr EnumEntry entries[] = {{"Capacity", 0}, {"Farming", 1}};
};
