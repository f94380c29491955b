// The upgrade tutorial: as soon as the player can afford the first upgrade, an overlay shows the first
// team Critlet's card; tapping it opens its upgrade screen with a hand on the upgrade button and no
// way back until the player has upgraded once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Critlet;
class CritletInfo;
class CritletMenu;

class UpgradeTutor final : public Component {
 public:
  static constexpr const char* TypeName = "UpgradeTutor";
  static void Declare(Fields<UpgradeTutor>& f);

  void Start() override;
  /// An upgrade screen that closed while the hand pointed (the Critlet fell, a screen took over)
  /// gives its ways back again; the overlay may be offered again.
  void Update() override;

  [[nodiscard]] bool Offered() const;
  [[nodiscard]] bool Pointing() const { return pointing; }
  /// Coins the next level of this Critlet costs, 0 when coins cannot buy it.
  [[nodiscard]] static int UpgradePrice(const Critlet& critlet);

  /// Handler of UIManager.PlayerGetCoins: offers the overlay once the first upgrade is affordable.
  void Show(int coins);
  /// Handler of the overlay card's PlayerOpen: the first upgrade is made affordable and the hand points.
  void Open();
  /// Handler of the Critlet menu's PlayerUpgrade: the tutorial is done.
  void Upgrade();
  /// Handler of the overlay's close buttons: not now; the next scene offers it again.
  void Later();

  Ref<GameObject> screen;                // the overlay
  Ref<GameObject> hand;                  // points at the upgrade button
  std::vector<Ref<GameObject>> backButton;  // the Critlet menu's ways back, hidden while the hand points
  Ref<CritletInfo> critletInfo;          // the card on the overlay
  Ref<CritletMenu> critletMenu;          // the upgrade screen
  bool upgrade = false;                  // the tutorial is done

 private:
  void ShowBackButtons(bool shown);

  bool pointing = false;  // the hand points and the ways back are hidden
  bool later = false;     // put off for this scene
};

}  // namespace critlets
