/*
 * Shows one hat with its lock and its worn mark, and stores it as the chosen hat when tapped. The
 * owning screen is handed over through Init; Choose then reports the tap back to that screen,
 * marks the cell and saves the index.
 */
#include "game/shopisland/HatCell.h"

#include "engine/core/Fields.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/core/StoredKeys.h"
#include "game/shopisland/Skins.h"

namespace critlets {

namespace {
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}
}  // namespace

void HatCell::Declare(Fields<HatCell>& f) {
  f.Add("outline", &HatCell::outline);
  f.Add("icon", &HatCell::icon);
  f.Add("checkmark", &HatCell::checkmark);
  f.Add("lockIcon", &HatCell::lockIcon);
  f.Handler("Choose", &HatCell::Choose);
}

// "Hat0" is never written: the first hat is every player's.
bool HatCell::IsWon(int id) { return id == 0 || SettingsStore::Current().GetInt(keys::Hat(id)) != 0; }

void HatCell::Init(bool chosen, int _ID, Skins* _manager, const SpriteId& sprite) {
  manager = _manager;
  ID = _ID;
  if (Image* picture = icon.Get(); picture && sprite.IsSet()) picture->SetSprite(sprite);
  IsChosen(chosen);
  SetShown(lockIcon, !IsWon(ID));
}

// The checkmark changes only along with the outline, so both must start in the same state in the
// scene; without an outline neither changes.
void HatCell::IsChosen(bool active) {
  Image* frame = outline.Get();
  if (!frame || frame->IsEnabled() == active) return;
  frame->SetEnabled(active);
  SetShown(checkmark, active);
}

void HatCell::Choose() {
  if (!IsWon(ID)) return;
  if (Skins* screen = manager.Get()) screen->ChangeSkin(ID);
  IsChosen(true);
  SettingsStore::Current().SetInt(keys::kChosenHat, ID);
}

}  // namespace critlets
