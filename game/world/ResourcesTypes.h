// The kinds of player resources and the lookup of their data records.
#pragma once

#include "engine/core/Fields.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Resource;

class ResourcesTypes {
 public:
  enum class ResourceType { Coins = 0, Rocks = 1, Wood = 2, Iron = 3 };
  static constexpr int kCount = 4;

  /// The first record in the resource folder "UnlockingResources" describing the kind; null if none.
  [[nodiscard]] static Resource* GetResourceData(int resourceType);
  [[nodiscard]] static const char* Name(ResourceType type);
};

using ResourceType = ResourcesTypes::ResourceType;

}  // namespace critlets

template <>
struct engine::EnumNames<critlets::ResourceType> {
  static constexpr EnumEntry entries[] = {{"Coins", 0}, {"Rocks", 1}, {"Wood", 2}, {"Iron", 3}};
};
