// The shop screen of a level scene, with its tabs and the daily gifts, and the award queue that
// hands out Critlets one new-Critlet screen at a time.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Camera;
}

namespace critlets {

class DailyManager;
class ShopConfig;

/// The component stays active all scene long (its screen is a hidden child); the shop is offered
/// from ShopConfig.showFromLevel on.
class ShopManager final : public Component {
 public:
  static constexpr const char* TypeName = "ShopManager";
  static void Declare(Fields<ShopManager>& f);

  static constexpr float kShopFarClip = 6;      // units: the world behind the screen is not drawn
  static constexpr float kFieldFarClip = 1000;  // units: the field's view

  /// Below the shop's level the shop button is hidden for the scene.
  void Start() override;

  /// An award from BuyCritlet is on screen (the loading screen keeps the interface for it).
  [[nodiscard]] bool BuyCritlets() const { return buyCritlet; }
  [[nodiscard]] bool IsShown() const;
  /// Species waiting for their award, first in first out.
  [[nodiscard]] const std::vector<int>& Queue() const { return critletIDs; }

  /// Handler of the shop button: closes the closable screens, holds the player, shows the coin
  /// balance on the screen and opens the first tab.
  void Show();
  /// Closes the shop; UIManager.HideAllMenu calls it whenever it closes screens. The daily gifts store
  /// their wait each time; only a shop that was open gives back the player, the camera and the coins.
  void Hide();
  /// Handler of the tab buttons.
  void Tab(int ID);
  /// Queues a species for its award and starts the queue.
  void BuyCritlet(int ID);
  /// Queues a species unless it is already waiting or on screen.
  void AddCritletToQueue(int ID);
  /// Starts the next award, or finishes the queue (reopening the shop when awards interrupted it).
  /// The award screens call it with ignore set as they close.
  void CheckCritletIDs(bool ignore);
  /// Grants a species: its new-Critlet screen, or the duplicate screen for one already owned.
  void NextCritlet(int ID);

  Ref<GameObject> screen;                    // the shop screen
  Ref<DailyManager> dailyManager;            // the daily-gifts panel
  AssetRef<ShopConfig> shopConfig;           // showFromLevel
  Ref<Camera> cameraMain;                    // the main camera; found at start when unset
  Ref<GameObject> shopButton;                // the HUD button that opens the shop
  std::vector<Ref<GameObject>> inactiveTabs; // per tab: its look while not selected
  std::vector<Ref<GameObject>> activeTabs;   // ... while selected
  std::vector<Ref<GameObject>> products;     // ... and its content panel
  std::vector<int> critletIDs;               // the award queue (species)
  bool returnShop = false;                   // reopen the shop when the queue is done
  bool buyCritlet = false;                   // an award of the queue is on screen
  int showCritletID = -1;                    // species of the award on screen; -1 when none

 private:
  [[nodiscard]] int ShowFromLevel() const;
  [[nodiscard]] Camera* MainCamera();
};

}  // namespace critlets
