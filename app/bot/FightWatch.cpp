/*
 * Compares each frame with the one before it and reports what should not happen in a fight.
 * Observe settles the advert state, counts the groups that chase, then has WatchHits compare HP
 * and WatchRevive time the revive screen. The lists and flags kept between calls are the previous
 * look, so Observe has to run once a frame for "before" to mean the last frame. An overlap or a
 * stuck screen is reported once while it lasts, but HP losses are reported at each drop.
 */
#include "app/bot/FightWatch.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/math/Math.h"
#include "game/ads/AdsManager.h"
#include "game/core/Config.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemySpawn.h"
#include "game/ui/UIManager.h"
#include "services/ads/LocalAdNetwork.h"

namespace app {

using namespace critlets;

namespace {

/// Units to the nearest of `foes`, or a long way when there is none.
template <class T>
float Nearest(const std::vector<T*>& foes, const glm::vec3& at) {
  // Larger than any reach, so a hit with no foe at all counts as out of reach.
  float nearest = 1e9f;
  for (const T* foe : foes) nearest = std::min(nearest, math::Distance(foe->GetTransform().GetPosition(), at));
  return nearest;
}

std::string Units(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

/// Fills `now` with each one's HP and calls `lost` for each whose HP fell since `before`, which then
/// takes the new look.
template <class T, class List, class Hp, class Lost>
void Compare(const std::vector<T*>& all, List& before, List& now, Hp hp, Lost lost) {
  now.clear();
  for (const T* one : all) {
    const int value = hp(*one);
    now.emplace_back(one, value);
    // Matched by address. One seen for the first time has no entry and reports nothing, and a rise
    // in HP is simply recorded.
    const auto it = std::find_if(before.begin(), before.end(), [one](const auto& seen) { return seen.first == one; });
    if (it != before.end() && value < it->second) lost(*one);
  }
  // The fresh look becomes the last one, and the old list's memory serves the next call, which
  // clears it first.
  std::swap(before, now);
}

}  // namespace

void FightWatch::Observe(double now, const services::LocalAdNetwork* network) {
  advertBefore = advertNow;
  const AdsManager* ads = AdsManager::Find();
  // With a local network its own answer decides and the game's flag is not read; the flag counts
  // only without one.
  advertNow = network ? network->Showing() != nullptr : ads && ads->stopTimer;

  int chasing = 0;
  FindObjectsOfType(spawns);
  for (const EnemySpawn* spawn : spawns) {
    // any_of adds 0 or 1, so a group counts once however many of its enemies fight: three fighters
    // in one group make 1, one in each of two groups make 2.
    chasing += std::any_of(spawn->enemys.begin(), spawn->enemys.end(), [](const Ref<Enemy>& e) {
      const Enemy* enemy = e.Get();
      return enemy && enemy->fight;
    });
  }
  // Counted only as the overlap begins. A third group joining adds nothing until the count has
  // dropped to one or none.
  if (chasing > 1 && !overlapping) {
    ++findings.overlappingFights;
    say("CHECK: " + std::to_string(chasing) + " groups fight at once");
  }
  overlapping = chasing > 1;

  // Both looks must show the advert: in a frame where it opened or closed, the HP may have been
  // lost while it was not up.
  WatchHits(advertNow && advertBefore);
  WatchRevive(now);
}

void FightWatch::WatchHits(bool wholeFrameUnderAdvert) {
  const Config* config = Config::Find();
  const CritletManager* roster = CritletManager::Find();
  if (!config || !roster) return;
  const float reach = config->fightRadius + Critlet::kReachMargin + kSlack;
  team.clear();
  for (const Ref<Critlet>& ref : roster->GetCritlets()) {
    if (Critlet* critlet = ref.Get()) team.push_back(critlet);
  }
  FindObjectsOfType(wild);
  // Dropped before the HP comparison, so the blow that kills an enemy is not checked for reach.
  std::erase_if(wild, [](const Enemy* e) { return e->IsDead(); });
  // An enemy that struck and fell in the same frame is gone now: where it stood at the last look counts.
  std::swap(wildBefore, wildPositions);
  wildPositions.clear();
  for (const Enemy* e : wild) wildPositions.push_back(e->GetTransform().GetPosition());

  Compare(wild, enemyHp, hpNow, [](const Enemy& e) { return e.fullHP; }, [&](const Enemy& hit) {
    const float nearest = Nearest(team, hit.GetTransform().GetPosition());
    if (nearest <= reach) return;
    ++findings.hitsOutOfReach;
    say("CHECK: a wild enemy lost HP, the nearest team Critlet " + Units(nearest) + " units off (reach " + Units(reach) + ")");
  });
  Compare(team, critletHp, hpNow, [](const Critlet& c) { return c.hp; }, [&](const Critlet& hit) {
    // Separate from the reach test below, so one loss can count under both findings.
    if (wholeFrameUnderAdvert) {
      ++findings.hurtUnderAdvert;
      say("CHECK: a team Critlet lost HP under an advert");
    }
    float nearest = Nearest(wild, hit.GetTransform().GetPosition());
    for (const glm::vec3& at : wildBefore) nearest = std::min(nearest, math::Distance(at, hit.GetTransform().GetPosition()));
    if (nearest > reach) {
      ++findings.hitsOutOfReach;
      say("CHECK: a team Critlet lost HP, the nearest enemy " + Units(nearest) + " units off (reach " + Units(reach) + ")");
    }
  });
}

void FightWatch::WatchRevive(double now) {
  const UIManager* hud = UIManager::Find();
  if (!hud || !hud->CheckReviveScreen()) {
    reviveSince = -1;
    reviveCounted = false;
    return;
  }
  if (reviveSince < 0) reviveSince = now;
  // Shown first at 100 s, the screen is reported at the first look from 130 s on, then not again
  // until it has closed.
  if (reviveCounted || now - reviveSince < kStuckAfter) return;
  reviveCounted = true;
  ++findings.stuckRevives;
  say("CHECK: the revive screen is still up after " + std::to_string(static_cast<int>(kStuckAfter)) + " s");
}

}  // namespace app
