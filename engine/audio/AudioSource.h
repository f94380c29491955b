// Plays a sound clip from its object: looping sounds, one-shots, and template copies that sound once.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

/// With `playOnAwake` the clip starts whenever the component is enabled: that is how a copy of a
/// sound template plays once. Disabling or destroying the source silences all its voices. Without an
/// AudioSystem in the engine every call does nothing, quietly.
class AudioSource final : public Component {
 public:
  static constexpr const char* TypeName = "AudioSource";
  static void Declare(Fields<AudioSource>& f);

  void OnEnable() override;
  void OnDisable() override;

  /// The clip started by Play (or on enable) still sounds; one-shots do not count.
  [[nodiscard]] bool IsPlaying() const;

  /// Starts `clip` from its beginning (again, when it already plays).
  void Play();
  /// Stops the clip started by Play; one-shots play out.
  void Stop();
  /// Plays another clip once on top, at `volume` × `volumeScale`.
  void PlayOneShot(const SoundId& oneShot, float volumeScale = 1);
  /// Sets `volume` and applies it to the voices playing now; writing the field directly takes
  /// effect at the end of the frame.
  void SetVolume(float value);

  SoundId clip;             // what Play plays
  float volume = 1;         // 0 to 1
  bool loop = false;        // the clip repeats until stopped
  bool playOnAwake = true;  // play the clip whenever the source is enabled

 private:
  VoiceId voice = 0;  // the clip started by Play, while the system knows it
};

}  // namespace engine
