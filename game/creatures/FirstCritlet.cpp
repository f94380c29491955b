/*
 * Places one Critlet, offers a button while the player is near, and runs the catch once when
 * game.Fight() turns true within reach. Start either finds species 0 already owned and leaves at
 * once, or places the body that the catch routine later hands to CritletManager. The flags
 * fightButton and catchCritlet make the per-frame distance check act once instead of every frame.
 */
#include "game/creatures/FirstCritlet.h"

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"

namespace critlets {

void FirstCritlet::Declare(Fields<FirstCritlet>& f) {
  f.Add("critletTemplate", &FirstCritlet::critletTemplate);
  f.Add("portal", &FirstCritlet::portal);
}

void FirstCritlet::Start() {
  if (SettingsStore::Current().GetInt(keys::CritletOpen(0)) == 1) {
    // Caught in an earlier run that ended before the portal: the way on is open, nothing to catch.
    if (GameObject* way = portal.Get()) way->SetActive(true);
    Destroy(GetGameObject());
    return;
  }
  if (const Character* c = GameManager::Instance().GetCharacter()) player = &c->GetTransform();
  Spawn();
}

void FirstCritlet::Spawn() {
  GameObject* copy = Instantiate(critletTemplate, GetTransform().GetPosition(), math::Euler(0, 180, 0));
  if (!copy) return;
  Transform& t = copy->GetTransform();
  // Raises the body by half its vertical scale, so a scale of 1.5 lifts it by 0.75.
  t.SetPosition(t.GetPosition() + t.Up() * (t.GetLocalScale().y * 0.5f));
  if (NavMeshAgent* agent = copy->GetComponent<NavMeshAgent>()) {
    agent->SetEnabled(true);
    agent->avoidancePriority = 1;
  }
  critlet = copy->GetComponent<Critlet>();
}

void FirstCritlet::CheckPlayer() {
  const Transform* target = player.Get();
  if (!target) return;
  GameManager& game = GameManager::Instance();
  const float d = math::Distance(GetTransform().GetPosition(), target->GetPosition());
  if (d < kButtonDistance) {
    if (game.Fight() && !catchCritlet) {
      // Set before the routine starts, so the next frame's check cannot begin a second catch while
      // the portal delay runs.
      catchCritlet = true;
      StartRoutine(CritletCaught());
    } else if (!game.Fight() && !fightButton) {
      fightButton = true;
      // Shown although the player has no team Critlet yet.
      UIManager::Instance().GetCritletButton(true, true);
    }
  } else if (d > kHideDistance && fightButton) {
    // Between 3 and 4 neither branch applies, so the button keeps its state and does not flicker
    // at the edge.
    fightButton = false;
    UIManager::Instance().GetCritletButton(false, false);
  }
}

Routine FirstCritlet::CritletCaught() {
  if (Critlet* body = critlet.Get()) CritletManager::Instance().CatchCritlet(body->GetTransform(), body->critletID);
  if (Canvas* label = GetGameObject().GetComponentInChildren<Canvas>(true)) label->GetGameObject().SetActive(false);
  co_await Seconds(kPortalDelay);
  // The reference is read only after the delay, so a portal removed in the meantime is skipped.
  if (GameObject* way = portal.Get()) way->SetActive(true);
}

}  // namespace critlets
