// Owns the audio backend and the voices the scene's audio sources play through it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;

/// Sources find it through Engine::GetSystem and do nothing when it is absent. Voices keep game
/// time: a clip that does not loop ends its clip length after it started, however fast frames run.
class AudioSystem final : public EngineSystem {
 public:
  /// Null gets a CountingAudioBackend, so a system always has something to play on.
  explicit AudioSystem(std::unique_ptr<AudioBackend> audioBackend);
  /// Silences every voice still playing.
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// Ends voices whose clip is over, follows volumes written straight into sources' fields, and
  /// silences voices whose source is gone.
  void EndFrame() override;

  /// The running engine's, or null.
  [[nodiscard]] static AudioSystem* Find();
  [[nodiscard]] AudioBackend& GetBackend() const { return *backend; }
  [[nodiscard]] bool IsPlaying(VoiceId voice) const;
  [[nodiscard]] std::size_t VoiceCount() const { return voices.size(); }

  /// Starts `clip` for `owner` at the owner's volume times `volumeScale`; returns 0 when nothing plays.
  VoiceId Play(AudioSource& owner, const SoundId& clip, float volumeScale, bool loop);
  void Stop(VoiceId voice);
  /// Every voice of the source, one-shots included.
  void StopAll(const AudioSource& owner);
  /// Sends the source's volume to its voices now.
  void ApplyVolume(const AudioSource& owner);
  /// Replaces the backend (null: a CountingAudioBackend); the old one's voices are silenced first.
  void SetBackend(std::unique_ptr<AudioBackend> audioBackend);

 private:
  struct Voice {
    VoiceId id = 0;               // in the backend
    int ownerId = 0;              // instance id of the source: still known while it is being destroyed
    Ref<AudioSource> owner;       // for the volume; absent once the source is destroyed
    float volumeScale = 1;        // one-shot scale on top of the source's volume
    float sentVolume = 0;         // last volume the backend got
    bool loop = false;
    double endTime = 0;           // game time at which a voice that does not loop is over
  };
  [[nodiscard]] static float VolumeOf(const AudioSource& owner, float scale);

  std::unique_ptr<AudioBackend> backend;
  std::vector<Voice> voices;  // playing now, in start order
};

/// Adds the audio system to the engine, or gives the installed one this backend.
AudioSystem& InstallAudio(Engine& engine, std::unique_ptr<AudioBackend> backend);

}  // namespace engine
