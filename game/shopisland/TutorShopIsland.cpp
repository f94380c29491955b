/*
 * Shows a pointer that swings sideways until a stored flag says the button beside it was used.
 * Start reads the flag once, shows or hides the arrow and starts Moving; Moved stores the flag, so
 * the next Start finds it set.
 */
#include "game/shopisland/TutorShopIsland.h"

#include "engine/core/Fields.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/RectTransform.h"
#include "game/core/StoredKeys.h"

namespace critlets {

void TutorShopIsland::Declare(Fields<TutorShopIsland>& f) {
  f.Add("time", &TutorShopIsland::time);
  f.Add("arrow", &TutorShopIsland::arrow);
  f.Handler("Moved", &TutorShopIsland::Moved);
}

void TutorShopIsland::Start() {
  moved = SettingsStore::Current().GetInt(keys::kMoveToIsland) == 1;
  if (RectTransform* pointer = arrow.Get()) pointer->GetGameObject().SetActive(!moved);
  StartRoutine(Moving());
}

Routine TutorShopIsland::Moving() {
  RectTransform* pointer = arrow.Get();
  if (!pointer || moved) co_return;
  const float start = pointer->anchoredPosition.x;
  // Both ends are taken once from the resting place, so repeated swings cannot drift: an arrow at
  // x 100 moves between 100 and 80.
  const float end = start - kTravel;
  // Holds a Ref because the arrow may go away during a movement.
  const auto along = [target = Ref<RectTransform>(pointer)](float x) {
    if (RectTransform* rect = target.Get()) rect->SetAnchoredPosition({x, rect->anchoredPosition.y});
  };
  // `moved` is read at start only: a press ends the hint by hiding the arrow, the movement stops
  // with the next scene.
  for (;;) {
    if (RectTransform* rect = arrow.Get()) Tween::Value(*rect, start, end, time, along);
    co_await Seconds(time);
    if (RectTransform* rect = arrow.Get()) Tween::Value(*rect, end, start, time, along);
    co_await Seconds(time);
    if (moved) co_return;
  }
}

void TutorShopIsland::Moved() {
  if (moved) return;
  SettingsStore::Current().SetInt(keys::kMoveToIsland, 1);
  if (RectTransform* pointer = arrow.Get()) pointer->GetGameObject().SetActive(false);
}

}  // namespace critlets
