// A coin burst: coins that spring out, then fly to the player and are counted as they arrive. The
// player's own spawner also flies single coins into unlocking zones.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class UnlockingResource;

class CoinsSpawner final : public Component {
 public:
  static constexpr const char* TypeName = "CoinsSpawner";
  static void Declare(Fields<CoinsSpawner>& f);

  /// Starts a burst that gives the player exactly `count` coins.
  // TODO(#10): the fountain, the flight to the player and the counting.
  void Spawn(int count);
  /// The coin-loss fountain after a declined revive.
  // TODO(#10): the loss and its fountain.
  void LoseRes();
  /// One coin from the player into a zone: it lands after Config.coinIslandTime and pays 1 there.
  void SpawnForUnlockingZone(UnlockingResource& slot, const glm::vec3& startPos, const glm::vec3& endPos);

  Template coinTemplate;                  // one coin
  std::vector<Template> giveSoundTemplate;  // a coin leaving the player; one picked at random
  Template getSoundStartTemplate;         // while a burst's coins come out
  Template getSoundEndTemplate;           // when the first coin reaches the player
  float speed = 0;                        // units per second of coins flying to the player
  int limit = 0;                          // most coin objects one burst shows
  int amount = 0;                         // coins the burst gives the player
  Ref<GameObject> giveSound;              // the last give sound; none other starts while it exists

 private:
  // Runs on this component, so stopping the character's routines never stops coins in flight.
  Routine MoveToZone(Ref<UnlockingResource> slot, glm::vec3 startPos, glm::vec3 endPos, float duration);
  void PlayGiveSound();
};

}  // namespace critlets
