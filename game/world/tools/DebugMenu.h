// The test aids' panel, in development builds only: every species owned, the HUD's information off,
// shadows, coins, another scene, no money and a treasure chest.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class InputField;
}

namespace critlets {

class DebugMenu final : public Component {
 public:
  static constexpr const char* TypeName = "DebugMenu";
  static void Declare(Fields<DebugMenu>& f);

  /// A release build shows neither the panel nor its button.
  void Awake() override;

  /// Only in a development build: shows or hides the panel.
  void ShowDebug(bool active);
  /// Flips the switch; every species is stored as owned either way.
  void OpenCritlets();
  /// Flips the switch that hides the HUD's screen information.
  void UIToggle();
  void ShadowTrue();
  void ShadowFalse();
  /// Adds the coins typed in, when they are a whole number above 0.
  void GetCoins();
  /// Loads the scene of the number typed in (above 0), modulo the scenes of the build.
  void LoadLevel();
  /// Spends every coin.
  void NoMoney();
  /// Places a treasure chest as a won fight may.
  void SpawnChest();

  Ref<GameObject> menu;           // the panel
  Ref<GameObject> openButton;     // the button that opens the panel
  Ref<InputField> coinInput;      // coins to add
  Ref<InputField> levelInput;     // scene number to load
  Ref<GameObject> critletToggle;  // check mark of the species switch
  Ref<GameObject> uiToggle;       // check mark of the HUD switch
  bool critlets = false;          // switch: every species counts as owned
  bool ui = false;                // switch: the HUD's screen information is hidden
};

}  // namespace critlets
