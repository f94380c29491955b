/*
 * Passes the player's entry into the trigger on to the UI manager, while a routine begun at start
 * keeps the portal's sound in line with the configuration.
 */
#include "game/core/Portal.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/Config.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"

namespace critlets {

void Portal::Declare(Fields<Portal>& f) {
  f.Add("confetti", &Portal::confetti);
  f.Add("audioSource", &Portal::audioSource);
}

void Portal::Start() {
  if (!Config::Instance().confetti) {
    for (const Ref<GameObject>& decoration : confetti) {
      if (GameObject* object = decoration.Get()) object->SetActive(false);
    }
  }
  StartRoutine(FollowSoundSwitch());
}

Routine Portal::FollowSoundSwitch() {
  for (;;) {
    // The switch can change in the settings panel while the portal stands there.
    if (AudioSource* source = audioSource.Get()) source->SetEnabled(Config::Instance().soundActive);
    // Without this wait the endless loop would never give control back to the frame.
    co_await Seconds(kSoundCheckInterval);
  }
}

void Portal::OnTriggerEnter(Collider& other) {
  // Anything without a Character component on its collider leaves the level running.
  if (!other.GetComponent<Character>()) return;
  UIManager::Instance().NextLevel();
}

}  // namespace critlets
