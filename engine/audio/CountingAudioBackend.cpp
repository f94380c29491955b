/*
 * Stands in for a mixer with maps alone: Play counts the clip and stores a voice, SetVolume edits
 * it and Stop erases it. No time passes here, so a voice lasts until Stop is called.
 */
#include "engine/audio/CountingAudioBackend.h"

namespace engine {

VoiceId CountingAudioBackend::Play(const std::string& clipId, float volume, bool loop) {
  auto it = plays.find(clipId);
  if (it != plays.end()) {
    ++it->second;
  } else {
    it = plays.emplace(clipId, 1).first;
  }
  ++totalPlays;
  const VoiceId voice = nextVoice++;
  // The voice's clip is a view of the key in plays, not of the argument. Map keys do not move and
  // plays is never erased from, so the view holds as long as the backend.
  voices.emplace(voice, Voice{it->first, volume, loop});
  return voice;
}

void CountingAudioBackend::Stop(VoiceId voice) { voices.erase(voice); }

void CountingAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices.find(voice); it != voices.end()) it->second.volume = volume;
}

float CountingAudioBackend::ClipLength(const std::string& clipId) const {
  auto it = lengths.find(clipId);
  return it == lengths.end() ? DefaultClipLength : it->second;
}

int CountingAudioBackend::PlayCount(std::string_view clipId) const {
  auto it = plays.find(clipId);
  return it == plays.end() ? 0 : it->second;
}

const CountingAudioBackend::Voice* CountingAudioBackend::FindVoice(VoiceId voice) const {
  auto it = voices.find(voice);
  return it == voices.end() ? nullptr : &it->second;
}

void CountingAudioBackend::SetClipLength(std::string clipId, float seconds) { lengths[std::move(clipId)] = seconds; }

}  // namespace engine
