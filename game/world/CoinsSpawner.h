// A coin burst: coins that spring out, then fly to the player and are counted as they arrive. The
// player's own spawner also flies single coins into unlocking zones.
#pragma once

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"
#include "game/world/CoinLedger.h"

namespace critlets {

class PlayerResource;
class UnlockingResource;

class CoinsSpawner final : public Component {
 public:
  static constexpr const char* TypeName = "CoinsSpawner";
  static void Declare(Fields<CoinsSpawner>& f);

  /// Coins that have not landed yet are credited now: a burst removed early (the scene is left)
  /// never takes back a reward.
  void OnDestroy() override;

  /// Starts a burst that gives the player exactly `count` coins. They count as the player's from
  /// now on in the stored balance, so a pause, quit or kill before they land loses none.
  /// `flow` names where the coins come from in the run's books; the last `doubled` of them are the
  /// doubled-coins bonus's.
  void Spawn(int count, std::string_view flow = coinflow::kOther, int doubled = 0);
  /// What the running burst gives the player in all.
  [[nodiscard]] int Amount() const { return amount; }
  /// Takes the lost share of the player's coins at once and shows it as a shrinking fountain. A
  /// balance at or below 0 loses nothing.
  void LoseRes();
  /// One coin from the player into a zone: it lands after Config.coinIslandTime and pays 1 there.
  void SpawnForUnlockingZone(UnlockingResource& slot, const glm::vec3& startPos, const glm::vec3& endPos);

  Template coinTemplate;                  // one coin
  std::vector<Template> giveSoundTemplate;  // a coin leaving the player; one picked at random
  Template getSoundStartTemplate;         // while a burst's coins come out
  Template getSoundEndTemplate;           // when the first coin reaches the player
  float speed = 0;                        // units per second of coins flying to the player
  int limit = 0;                          // most coin objects one burst shows
  Ref<Transform> target;                  // the player, taken when a burst starts
  int coinMoved = 0;                      // coins of this burst that reached the player
  int coinsLimit = 0;                     // coin objects of this burst
  Ref<GameObject> getSound;               // the start sound, then the end sound
  Ref<GameObject> giveSound;              // the last give sound; none other starts while it exists

 private:
  // All run on this component, so stopping the character's routines never stops coins in flight.
  Routine SpawnCor(int count);
  Routine SpawnCoinsForLose(int count);
  Routine Rotate(Ref<GameObject> coin);
  Routine Scale(Ref<GameObject> coin);
  Routine FollowPlayer(Ref<GameObject> coin);
  Routine MoveToZone(Ref<UnlockingResource> slot, glm::vec3 startPos, glm::vec3 endPos, float duration);
  void PlayGiveSound();
  /// `coins` of the burst land: from the way to the counter.
  void Credit(int coins);
  /// A coin springing out of the burst with a random push upwards.
  GameObject* Eject(const glm::vec3& at, float minUp, float maxUp);
  /// A sound object under the HUD, which outlives the burst.
  GameObject* HudSound(const Template& sound);
  std::vector<Ref<GameObject>> coins;     // this burst's coin objects
  Ref<PlayerResource> wallet;             // the coin counter the burst pays into
  int amount = 0;                         // coins the burst gives in all
  int credited = 0;                       // of them, counted so far
  bool promised = false;                  // the counter took the amount as on the way (stored with its balance)
  std::string_view flow = coinflow::kOther;  // where they come from, for the run's books
  int doubled = 0;                        // of the amount, coins the doubled-coins bonus added
};

}  // namespace critlets
