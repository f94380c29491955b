// The treasure chest's popup: its coins for a video, or a decline that shows after a wait.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Text;
}

namespace critlets {

/// The decline button waits `AdsConfig.loseItTimer` seconds after each opening, unless no video can
/// be shown: then declining is the only way on and it is offered at once.
class ChestMenu final : public Component {
 public:
  static constexpr const char* TypeName = "ChestMenu";
  static void Declare(Fields<ChestMenu>& f);

  static constexpr const char* kPlacement = "chest_popup";

  /// Fills the popup as it opens: "+N Coins" and the decline button hidden for a while.
  void StartChestMenu();
  /// Handler of the accept button: the video, whose payout closes the popup and pays the chest.
  void GetCoinsButton();
  /// Handler of the decline button: the popup closes and the chest shrinks away.
  void LoseCoins();

  Ref<Text> coinsText;     // "+80 Coins"
  Ref<GameObject> button;  // the decline button
  int coins = 0;           // the amount shown

 private:
  Routine NoButtonCor();

  RoutineHandle noButton;  // the wait before the decline button shows
};

}  // namespace critlets
