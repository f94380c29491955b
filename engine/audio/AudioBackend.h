// What makes the sound: the desktop mixes tones through SDL, headless runs and tests count plays.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// One playing clip in a backend; 0 is none.
using VoiceId = uint64_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Starts a clip at `volume` (0 to 1); returns its voice, or 0 when nothing plays.
  virtual VoiceId Play(const std::string& clipId, float volume, bool loop) = 0;
  /// Silences a voice; an ended or unknown voice is ignored.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// Seconds the clip lasts when it does not loop.
  [[nodiscard]] virtual float ClipLength(const std::string& clipId) const = 0;
};

}  // namespace engine
