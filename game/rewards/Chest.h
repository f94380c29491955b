// A treasure chest in the field: it grows out of the ground, opens when the player walks into it and
// pays its coins after the popup's video, or shrinks away when the player declines.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class AudioSource;
}

namespace critlets {

class CoinsSpawner;

class Chest final : public Component {
 public:
  static constexpr const char* TypeName = "Chest";
  static void Declare(Fields<Chest>& f);

  static constexpr float kPopupDelay = 1.0f;      // seconds from the touch to the popup
  static constexpr float kBeforeShrink = 0.5f;    // seconds before a chest that is done shrinks
  static constexpr float kAfterShrink = 1.5f;     // seconds between the shrink and the removal
  static constexpr float kLidOpenSeconds = 0.4f;  // how long the lid takes to open

  /// Placed at no size, so it never shows full-sized for the frame it is made in.
  void Awake() override;
  /// Grows from nothing to full size in half a second.
  void Start() override;
  /// The player walking in opens it, once.
  void OnTriggerEnter(Collider& other) override;
  /// A chest removed while it paused the field lets the field go on.
  void OnDestroy() override;

  [[nodiscard]] bool Activated() const { return activated; }
  /// Its coins have been paid (or are flying to the player).
  [[nodiscard]] bool Paid() const { return paid; }

  /// The popup's video paid out: the coins burst out and fly to the player, then the chest goes.
  /// Pays once, whatever else has happened to the chest meanwhile.
  void SpawnCoins();
  /// Declined: the chest shrinks away without paying.
  void HideChest();

  Ref<CoinsSpawner> coinsSpawner;  // the chest's own coin burst (a child object the burst removes)
  Ref<AudioSource> audioSource;    // the opening sound
  Ref<Transform> lid;              // turns open with the opening
  bool activated = false;          // the player has opened this chest

 private:
  Routine Scale(float start, float end);
  Routine Open();
  Routine SpawnCoinsCor();
  Routine HideChestCor();
  Routine OpenLid();
  void FieldPaused(bool paused);

  bool paid = false;          // the coins were handed to the burst
  bool hiding = false;        // the shrink and removal have begun
  bool pausesField = false;   // this chest set the ad coordinator's chest flag
};

}  // namespace critlets
