// The offer after the whole team has fallen: a video to revive, or lose coins and restart.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Text;
}

namespace critlets {

/// Each opening waits `AdsConfig.loseItTimer` seconds before the decline button shows; the revive
/// button is there at once. While no video can be shown the decline button shows at once.
class ReviveScreen final : public Component {
 public:
  static constexpr const char* TypeName = "ReviveScreen";
  static void Declare(Fields<ReviveScreen>& f);

  void Update() override;

  /// Coins a decline would cost now.
  [[nodiscard]] static int LostCoins();

  /// Prepares the screen as it opens: the coins at stake, the decline button hidden.
  void StartReviveScreen();
  /// Handler: the revive video; its payout continues the fight.
  void ReviveButton();
  /// Handler of the decline button: the coins go and the level restarts.
  void LoseCoins();

  Ref<Text> coinsText;       // "370 Coins?"
  Ref<GameObject> button;    // the decline button
  bool waitLoseIt = false;   // the decline button is still hidden
  float timer = 0;           // seconds since the screen opened
};

}  // namespace critlets
