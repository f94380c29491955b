#include "game/world/Island.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Fields.h"
#include "engine/physics/MeshCollider.h"
#include "game/world/UnlockingZone.h"

namespace critlets {

void Island::Declare(Fields<Island>& f) { f.Add("number", &Island::number); }

void Island::Awake() {
  meshCollider = GetComponent<MeshCollider>();
  if (MeshCollider* collider = meshCollider.Get()) collider->convex = true;
  if (number == 1) return;
  UnlockingZone* zone = GetGameObject().GetComponentInChildren<UnlockingZone>(true);
  if (zone) {
    unlockingZone = zone;
    zone->island = this;
  }
  // The layout-editing scene shows every island with its zone on it, so that they move together.
  if (SceneManager::ActiveSceneName() == UnlockingZone::kSetupSceneName) return;
  if (zone) zone->GetTransform().SetParent(nullptr);
  GetGameObject().SetActive(false);
}

}  // namespace critlets
