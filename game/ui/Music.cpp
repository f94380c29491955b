/*
 * Starts and stops one AudioSource and follows the UIManager.Music event while enabled. Start
 * fetches Config and makes the first Enable call; later OnEnable calls rely on that stored
 * reference.
 */
#include "game/ui/Music.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "game/core/Config.h"
#include "game/ui/UIManager.h"

namespace critlets {

void Music::Declare(Fields<Music>& f) { f.Add("audioSource", &Music::audioSource); }

void Music::OnEnable() {
  // The first time, Start does it: the settings are applied by then.
  if (config.Get()) Enable();
}

void Music::Start() {
  config = &Config::Instance();
  Enable();
}

void Music::OnDisable() {
  if (UIManager* hud = UIManager::Find()) hud->Music.Remove(subscription);
  // Clearing the token lets the next Enable subscribe again.
  subscription = {};
}

void Music::Enable() {
  if (const Config* tuning = config.Get()) Enable(tuning->musicActive);
  // An id of 0 means not subscribed, so repeated calls add no second listener.
  if (subscription.id == 0) subscription = UIManager::Instance().Music.Add(*this, [this](bool on) { Enable(on); });
}

void Music::Enable(bool enable) {
  AudioSource* source = audioSource.Get();
  if (!source) return;
  if (!enable) {
    source->Stop();
  } else if (!source->IsPlaying()) {
    source->Play();
  }
}

}  // namespace critlets
