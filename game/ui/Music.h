// The music: one looping track that follows the music switch at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class AudioSource;
}

namespace critlets {

class Config;

class Music final : public Component {
 public:
  static constexpr const char* TypeName = "Music";
  static void Declare(Fields<Music>& f);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  /// Plays or silences the track from the music setting, and follows the switch from now on.
  void Enable();
  /// Plays the track (from where a stopped one starts again) or silences it.
  void Enable(bool enable);

  Ref<AudioSource> audioSource;  // the looping track
  Ref<Config> config;            // the tuning object, taken at start

 private:
  EventToken subscription;       // to UIManager.Music while active
};

}  // namespace critlets
