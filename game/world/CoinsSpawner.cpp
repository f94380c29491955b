#include "game/world/CoinsSpawner.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/core/Config.h"
#include "game/ui/UIManager.h"
#include "game/world/PlayerResource.h"
#include "game/world/UnlockingResource.h"

namespace critlets {

void CoinsSpawner::Declare(Fields<CoinsSpawner>& f) {
  f.Add("coinTemplate", &CoinsSpawner::coinTemplate);
  f.Add("giveSoundTemplate", &CoinsSpawner::giveSoundTemplate);
  f.Add("getSoundStartTemplate", &CoinsSpawner::getSoundStartTemplate);
  f.Add("getSoundEndTemplate", &CoinsSpawner::getSoundEndTemplate);
  f.Add("speed", &CoinsSpawner::speed);
  f.Add("limit", &CoinsSpawner::limit);
}

void CoinsSpawner::Spawn(int count) { amount = count; }
void CoinsSpawner::LoseRes() {}

void CoinsSpawner::SpawnForUnlockingZone(UnlockingResource& slot, const glm::vec3& startPos, const glm::vec3& endPos) {
  StartRoutine(MoveToZone(Ref<UnlockingResource>(&slot), startPos, endPos, Config::Instance().coinIslandTime));
}

void CoinsSpawner::PlayGiveSound() {
  if (!Config::Instance().soundActive || giveSound.Get() || giveSoundTemplate.empty()) return;
  const Template& sound = giveSoundTemplate[static_cast<std::size_t>(Random::Range(0, static_cast<int>(giveSoundTemplate.size())))];
  GameObject* copy = Instantiate(sound, &UIManager::Instance().GetTransform());
  if (!copy) return;
  giveSound = copy;
  Destroy(*copy, 0.1f);
}

Routine CoinsSpawner::MoveToZone(Ref<UnlockingResource> slot, glm::vec3 startPos, glm::vec3 endPos, float duration) {
  GameObject* coin = Instantiate(coinTemplate, startPos, glm::quat(1, 0, 0, 0));
  Ref<GameObject> coinRef(coin);
  float t = 0;
  const float height = Random::Range(2.0f, 4.0f);
  PlayGiveSound();
  while (t < 1) {
    t += duration > 0 ? Time::DeltaTime() / duration : 1.0f;
    const float u = std::min(t, 1.0f);
    const float arc = height * (1 - 4 * (u - 0.5f) * (u - 0.5f));
    if (GameObject* flying = coinRef.Get()) {
      flying->GetTransform().SetPosition(startPos + (endPos - startPos) * math::Clamp01(t) + glm::vec3(0, arc, 0));
    }
    co_await NextFrame();
  }
  // Lands even when the player has left the zone meanwhile.
  UIManager& hud = UIManager::Instance();
  if (UnlockingResource* target = slot.Get()) {
    if (PlayerResource* counter = hud.GetPlayerResource()) counter->SpendResource(*target);
    hud.GetCoins(-1);
  }
  PlayGiveSound();
  Destroy(coinRef);
}

}  // namespace critlets
