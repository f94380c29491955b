// The upgrade screen of one team Critlet: name, level, HP, damage, the next level's price.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Critlet;

class CritletMenu final : public Component {
 public:
  static constexpr const char* TypeName = "CritletMenu";

  // TODO: the upgrade screen has no issue yet; opening it shows its panel only.
  /// An upgrade for `price` coins (0: a free one after a video).
  void Upgrade(int price);
  void SetInfo(int index, const std::string& critletName, int level, int fullHp, int damage, int cost, Critlet* critlet);
};

}  // namespace critlets
