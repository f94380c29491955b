/*
 * Plays one effect when a panel is enabled and another when it is disabled, both chosen by index
 * from the HUD's templates. The copy is parented to the HUD rather than to the panel, so hiding
 * the panel does not cut its closing sound off.
 */
#include "game/ui/UISounds.h"

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "game/core/Config.h"
#include "game/ui/UIManager.h"

namespace critlets {

void UISounds::Declare(Fields<UISounds>& f) {
  f.Add("soundID", &UISounds::soundID);
  f.Add("disableID", &UISounds::disableID);
}

void UISounds::OnEnable() { PlayEffect(soundID); }

void UISounds::OnDisable() {
  // A scene going away closes its panels silently.
  if (GetGameObject().IsDestroyed()) return;
  PlayEffect(disableID < 0 ? kCloseSound : disableID);
}

bool UISounds::SpawnSound(const Template& sound) {
  if (!Config::Instance().soundActive) return false;
  UIManager* hud = UIManager::Find();
  GameObject* copy = hud ? Instantiate(sound, &hud->GetTransform()) : nullptr;
  if (!copy) return false;
  Destroy(*copy, kSoundSeconds);
  return true;
}

void UISounds::PlayEffect(int index) {
  const UIManager* hud = UIManager::Find();
  // Without a HUD, or with an index outside its table, nothing plays, so a negative soundID lets a
  // panel open silently.
  if (!hud || index < 0 || index >= static_cast<int>(hud->soundTemplates.size())) return;
  SpawnSound(hud->soundTemplates[static_cast<std::size_t>(index)]);
}

}  // namespace critlets
