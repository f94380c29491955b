// The boost offer: raise the levels of the player's weakest species after a video.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Text;
}

namespace critlets {

class BoostMenu final : public Component {
 public:
  static constexpr const char* TypeName = "BoostMenu";
  static void Declare(Fields<BoostMenu>& f);

  /// A closed offer keeps no model: the next opening makes its own.
  void OnDisable() override;

  /// The owned species with the lowest stored level; ties keep the lower species, and species 0
  /// always takes part.
  [[nodiscard]] static int GetCritletIndex();

  /// Prepares the offer as it opens: the weakest species, its levels now and after, its model.
  void StartBoostMenu();
  /// Turns a preview model to face the screen at the size of the interface.
  static void ScaleCritlet(GameObject& model, int _index);
  /// Handler: the boost video.
  void RVBoost();
  /// The video paid out: the levels are added, with the evolution they reach, and the offer closes.
  void Upgrade();

  Ref<Text> topLevelText;       // "+5 Levels"
  Ref<Text> currentLevel;       // the level now
  Ref<Text> nextLevel;          // the level after the boost
  Ref<Transform> critletPos;    // where the preview model stands
  Ref<GameObject> critlet;      // the preview model, if any
  int index = 0;                // species being boosted
  int level = 0;                // its level before the boost
};

}  // namespace critlets
