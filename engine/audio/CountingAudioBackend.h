// The headless and test backend: counts plays per clip and keeps the voices it would be mixing.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/core/BlockPool.h"

namespace engine {

class CountingAudioBackend final : public AudioBackend {
 public:
  static constexpr float DefaultClipLength = 0.5f;  // seconds, for clips given no length

  struct Voice {
    std::string_view clip;  // clip id (the key of its play count)
    float volume = 1;   // last volume set
    bool loop = false;
  };

  VoiceId Play(const std::string& clipId, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  [[nodiscard]] float ClipLength(const std::string& clipId) const override;

  /// Plays of the clip so far, stopped or not.
  [[nodiscard]] int PlayCount(std::string_view clipId) const;
  [[nodiscard]] int TotalPlays() const { return totalPlays; }
  [[nodiscard]] std::size_t LiveVoiceCount() const { return voices.size(); }
  /// The voice while it plays; null once stopped.
  [[nodiscard]] const Voice* FindVoice(VoiceId voice) const;
  /// Voices live in the objects' pool: a sound played every frame asks the heap for nothing.
  using VoiceMap = std::map<VoiceId, Voice, std::less<>, PoolAllocator<std::pair<const VoiceId, Voice>>>;
  [[nodiscard]] const VoiceMap& LiveVoices() const { return voices; }

  void SetClipLength(std::string clipId, float seconds);

 private:
  std::map<std::string, int, std::less<>> plays;      // per clip id
  std::map<std::string, float, std::less<>> lengths;  // seconds, per clip id
  VoiceMap voices;                                    // playing now
  int totalPlays = 0;
  VoiceId nextVoice = 1;
};

}  // namespace engine
