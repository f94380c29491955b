// The desktop's sound: every clip id plays as its own short tone (ToneSynth), mixed on SDL's audio thread.
#pragma once

#include <SDL_audio.h>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace app {

class SdlAudioBackend final : public engine::AudioBackend {
 public:
  /// Opens the default output device; null with the reason when there is none (then the game counts
  /// its sounds instead).
  [[nodiscard]] static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  engine::VoiceId Play(const std::string& clipId, float volume, bool loop) override;
  void Stop(engine::VoiceId voice) override;
  void SetVolume(engine::VoiceId voice, float volume) override;
  [[nodiscard]] float ClipLength(const std::string& clipId) const override;

 private:
  using Samples = std::shared_ptr<const std::vector<int16_t>>;
  struct Voice {
    Samples samples;        // the clip at full volume
    std::size_t next = 0;   // next sample to mix
    float volume = 1;       // 0..1
    bool loop = false;      // starts again at its end
  };

  SdlAudioBackend() = default;
  static void Mix(void* self, Uint8* stream, int length);
  void MixInto(int16_t* out, std::size_t count);

  SDL_AudioDeviceID device = 0;                // the open output, 0 when none
  int sampleRate = 44100;                      // Hz, as the device took it
  std::mutex mutex;                            // voices are shared with the audio thread
  std::map<engine::VoiceId, Voice> voices;     // playing now
  std::map<std::string, Samples> clips;        // rendered tones by clip id (game thread only)
  std::vector<float> mixBuffer;                // audio thread only
  engine::VoiceId nextVoice = 1;               // 0 means no voice
};

}  // namespace app
