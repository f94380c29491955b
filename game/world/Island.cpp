#include "game/world/Island.h"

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
    zone->GetTransform().SetParent(nullptr);
  }
  GetGameObject().SetActive(false);
}

}  // namespace critlets
