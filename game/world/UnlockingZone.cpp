/*
 * Opens an island once the first slot's price is down to 0. UnlockIsland is reached from Start,
 * for a price already paid, and from a slot's ChangeCost during play; it reports the opening,
 * shows the island and starts the routine that grows it and then hides the zone. Until then, an
 * island touching the trigger volume makes the zone's border appear and grow, once. In the
 * layout-editing scene the volume is off and nothing opens.
 */
#include "game/world/UnlockingZone.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPath.h"
#include "game/world/Character.h"
#include "game/world/Island.h"
#include "game/world/UnlockingResource.h"

namespace critlets {

namespace {
constexpr float kBorderGrowSeconds = 0.2f;
constexpr float kSoundSeconds = 1.0f;
constexpr float kSlotSpacingUp = 0.15f;  // the slot row rises by this for each added slot
}  // namespace

void UnlockingZone::Declare(Fields<UnlockingZone>& f) {
  f.Add("resources", &UnlockingZone::resources);
  f.Add("_boxCollider", &UnlockingZone::_boxCollider);
  f.Add("_border", &UnlockingZone::_border);
  f.Add("resourceViewTemplate", &UnlockingZone::resourceViewTemplate);
  f.Add("soundTemplate", &UnlockingZone::soundTemplate);
}

UnlockingResource* UnlockingZone::FirstSlot() const { return resources.empty() ? nullptr : resources.front().Get(); }

void UnlockingZone::Start() {
  BoxCollider* volume = _boxCollider.Get();
  if (SceneManager::ActiveSceneName() == kSetupSceneName) {
    if (volume) volume->SetEnabled(false);
  } else {
    if (volume) volume->SetEnabled(true);
    if (GameObject* border = _border.Get()) border->SetActive(false);
    // Opening from here is quiet: no sound, no analytics event and no StopBuy call, since the
    // player did not just pay.
    UnlockIsland(true);
  }
  const Island* target = island.Get();
  // The starting island needs no zone, so its zone is hidden.
  if (target && target->number == 1) GetGameObject().SetActive(false);
}

void UnlockingZone::OnTriggerStay(Collider& other) {
  // This is called repeatedly while the contact lasts; borderShown lets the growth start only
  // once, and an opened zone shows no border.
  if (unlock || borderShown || !other.GetComponent<Island>()) return;
  GameObject* border = _border.Get();
  if (!border || border->ActiveSelf()) return;
  borderShown = true;
  border->SetActive(true);
  StartRoutine(GrowBorder());
}

Routine UnlockingZone::GrowBorder() {
  Ref<GameObject> border = _border;
  // Used without a null check because OnTriggerStay starts this routine only after it has found
  // the border.
  const glm::vec3 full = border->GetTransform().GetLocalScale();
  float t = 0;
  while (t < 1) {
    // With frames of 0.05 s each step adds 0.25, so the border is full size after four steps; the
    // cap keeps a long frame from overshooting.
    t = std::min(t + Time::DeltaTime() / kBorderGrowSeconds, 1.0f);
    if (GameObject* frame = border.Get()) frame->GetTransform().SetLocalScale(full * t);
    co_await NextFrame();
  }
}

void UnlockingZone::UnlockIsland(bool openInStart) {
  const UnlockingResource* first = FirstSlot();
  // A zone without slots can never be paid; in the layout-editing scene none opens, whatever its price.
  if (!first || first->cost > 0 || unlock || SceneManager::ActiveSceneName() == kSetupSceneName) return;
  Island* target = island.Get();
  // A zone without an island still counts as opened, under number 0, which also keeps it out of
  // the analytics branch below.
  const int number = target ? target->number : 0;
  GameManager::Instance().IslandsProgress(GetTransform().GetPosition(), !openInStart);
  UIPath::Instance().IslandOpen(number);
  if (!openInStart && Config::Instance().soundActive) {
    if (GameObject* sound = Instantiate(soundTemplate, &UIManager::Instance().GetTransform())) Destroy(*sound, kSoundSeconds);
  }
  // Set before the growth begins, so a later price change during the animation cannot open the
  // island a second time.
  unlock = true;
  if (target) target->GetGameObject().SetActive(true);
  if (GameObject* border = _border.Get()) border->SetActive(false);
  if (number > 1 && !openInStart) {
    if (StatlogEvents* statlog = GameManager::Instance().statlogEvents.Get()) statlog->UnlockIsland(number);
    if (Character* player = GameManager::Instance().GetCharacter()) player->StopBuy();
  }
  StartRoutine(GrowIsland());
}

Routine UnlockingZone::GrowIsland() {
  Island* target = island.Get();
  if (!target) {
    GetGameObject().SetActive(false);
    co_return;
  }
  Ref<Transform> body(&target->GetTransform());
  // The full scale is read before the first step shrinks the island; read later, it would be a
  // partial size.
  const glm::vec3 full = body->GetLocalScale();
  const float duration = Config::Instance().islandScaleTime;
  float t = 0;
  for (;;) {
    // A duration of 0 or less jumps straight to 1, which avoids the division and shows the island
    // at full size in one step.
    t = duration > 0 ? std::min(t + Time::DeltaTime() / duration, 1.0f) : 1.0f;
    if (Transform* grown = body.Get()) grown->SetLocalScale(full * t);
    if (t >= 1) break;
    co_await NextFrame();
  }
  // The routine runs on this zone, so hiding its object is the last thing it does.
  GetGameObject().SetActive(false);
}

void UnlockingZone::AddResource() {
  UnlockingResource* first = FirstSlot();
  GameObject* view = Instantiate(resourceViewTemplate);
  UnlockingResource* slot = view ? view->GetComponent<UnlockingResource>() : nullptr;
  if (!slot) return;
  if (first) {
    Transform* row = first->GetTransform().GetParent();
    Transform& t = view->GetTransform();
    t.SetParent(row, false);
    const UnlockingResource* last = resources.back().Get();
    // The copy goes one step to the right of the last slot, or of the row's origin if that slot is
    // gone. The direction is taken before the first slot's rotation is copied on the next line.
    t.SetLocalPosition((last ? last->GetTransform().GetLocalPosition() : glm::vec3(0.0f)) + t.Right());
    t.SetLocalRotation(first->GetTransform().GetLocalRotation());
    t.SetLocalScale(first->GetTransform().GetLocalScale());
    if (row) row->SetPosition(row->GetPosition() + row->Up() * kSlotSpacingUp);
  }
  slot->unlockingZone = this;
  // Added at the end, so the first slot, whose price alone decides the opening, stays the same
  // unless the list was empty.
  resources.emplace_back(slot);
}

}  // namespace critlets
