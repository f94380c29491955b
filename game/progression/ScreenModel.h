// A Critlet's model shown on a screen: a copy of one of its form templates that only stands there.
#pragma once

#include "engine/core/Assets.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class CritletConfig;

class ScreenModel final {
 public:
  /// A copy of the form under `parent`, on the "UI" layer, with its walking, body and behaviour
  /// switched off so that it stays where it is placed and no fight or roster counts it; null when
  /// the species has no such form.
  static GameObject* Create(const CritletConfig* species, int form, Transform* parent);
  static GameObject* Create(const Template& form, Transform* parent);
  /// Puts the model and every part of it on the "UI" layer, which the interface draws.
  static void ToInterfaceLayer(GameObject& model);
};

}  // namespace critlets
