// The shop island's farm: a batch of coins every production cycle into a store of limited capacity,
// paid out as a coin burst when the player steps in. It produces while the game is away too.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace critlets {

class ShopIslandConfig;

/// Production never stops: a full farm goes on cycling and its batches are dropped. The cycle runs
/// on the frame time while the scene plays; the time in between (another scene, a pause, the game
/// closed) counts from the stored start of the cycle ("MineTime"), so coins come in while the player
/// is away, up to the capacity. A clock set back gives nothing and loses nothing.
class Farm final : public Component {
 public:
  static constexpr const char* TypeName = "Farm";
  static void Declare(Fields<Farm>& f);

  /// The levels, the stored store (cut down to the capacity) and the cycles that passed meanwhile.
  void Start() override;
  void Update() override;
  /// Back from a pause: the cycles that passed while it lasted.
  void OnApplicationPause(bool paused) override;

  [[nodiscard]] int Capacity() const;
  /// Coins a cycle adds at the current farming level.
  [[nodiscard]] int Batch() const;
  [[nodiscard]] int StoredCoins() const { return allMineCoins; }

  /// Adds coins to the store, clamped to the capacity, and stores it.
  void GetCoins(int coins);
  /// Reads both upgrade levels from the stored settings (an upgrade raises the capacity at once).
  void GetLevel();
  /// The store flies to the player as a coin burst; nothing when it is empty.
  void GetReward();
  /// Stores "Mine".
  void Save();

  Ref<GameObject> bubble;             // the coins bubble over the farm, shown while coins are stored
  Ref<Image> progress;                // the fill of the running cycle
  Ref<Text> text;                     // the coins stored
  AssetRef<ShopIslandConfig> config;  // the island's tuning, from the shop island at start
  int capacityLevel = 0;              // the two upgrade levels
  int farmingLevel = 0;
  float seconds = 0;                  // time spent in the running cycle
  float maxSeconds = 0;               // cycle length, ShopIslandConfig.secondsProgress
  int allMineCoins = 0;               // coins stored in the farm

 private:
  /// Adds the whole cycles since the stored start of the cycle and carries on the part of one.
  void CatchUp();
  /// Stores when the running cycle began: now, less the time spent in it.
  void StoreCycleStart() const;
};

}  // namespace critlets
