/*
 * Plays a sound template through UISounds whenever the Button on the same object is clicked;
 * without a Button, Awake attaches nothing.
 */
#include "game/ui/ButtonSound.h"

#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "game/ui/UISounds.h"

namespace critlets {

void ButtonSound::Declare(Fields<ButtonSound>& f) {
  f.Add("audioSource", &ButtonSound::audioSource);
  f.Handler("Sound", &ButtonSound::Sound);
}

void ButtonSound::Awake() {
  if (Button* button = GetComponent<Button>()) (void)button->clicked.Add(*this, [this] { Sound(); });
}

void ButtonSound::Sound() { UISounds::SpawnSound(audioSource); }

}  // namespace critlets
