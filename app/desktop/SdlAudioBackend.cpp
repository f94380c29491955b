/*
 * Turns clip ids into synthesized tones and mixes the playing ones into SDL's output. The game
 * side renders a clip once, caches it and registers a voice that shares its samples; SDL's audio
 * thread then pulls blocks through Mix, which advances the voices and drops finished ones. Both
 * threads use the voice map, so the methods touch it only under the mutex.
 */
#include "app/desktop/SdlAudioBackend.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

#include "engine/audio/ToneSynth.h"

namespace app {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = &SdlAudioBackend::Mix;
  wanted.userdata = backend.get();
  SDL_AudioSpec obtained{};
  // Only the rate may differ from the request; SDL converts format and channels, so MixInto can
  // rely on mono int16_t.
  backend->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (backend->device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  backend->sampleRate = obtained.freq;
  SDL_PauseAudioDevice(backend->device, 0);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing ends the callbacks, so it must come before the voices and the mix buffer are
  // destroyed.
  if (device != 0) SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

engine::VoiceId SdlAudioBackend::Play(const std::string& clipId, float volume, bool loop) {
  Samples& samples = clips[clipId];
  // Rendered before the lock is taken, so synthesis does not hold up the audio thread.
  if (!samples) samples = std::make_shared<const std::vector<int16_t>>(engine::ToneSynth::Render(clipId, sampleRate));
  if (samples->empty()) return 0;
  const std::lock_guard lock(mutex);
  const engine::VoiceId id = nextVoice++;
  voices[id] = Voice{samples, 0, std::clamp(volume, 0.0f, 1.0f), loop};
  return id;
}

void SdlAudioBackend::Stop(engine::VoiceId voice) {
  const std::lock_guard lock(mutex);
  voices.erase(voice);
}

void SdlAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
  const std::lock_guard lock(mutex);
  if (auto it = voices.find(voice); it != voices.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

float SdlAudioBackend::ClipLength(const std::string& clipId) const { return engine::ToneSynth::Describe(clipId).seconds; }

void SdlAudioBackend::Mix(void* self, Uint8* stream, int length) {
  // SDL counts bytes: 2048 of them are 1024 samples.
  static_cast<SdlAudioBackend*>(self)->MixInto(reinterpret_cast<int16_t*>(stream),
                                               static_cast<std::size_t>(length) / sizeof(int16_t));
}

void SdlAudioBackend::MixInto(int16_t* out, std::size_t count) {
  mixBuffer.assign(count, 0.0f);
  {
    const std::lock_guard lock(mutex);
    for (auto it = voices.begin(); it != voices.end();) {
      Voice& voice = it->second;
      const std::vector<int16_t>& samples = *voice.samples;
      for (std::size_t i = 0; i < count; ++i) {
        if (voice.next >= samples.size()) {
          if (!voice.loop) break;
          // Play refuses empty clips, so index 0 exists.
          voice.next = 0;
        }
        mixBuffer[i] += static_cast<float>(samples[voice.next++]) * voice.volume;
      }
      // A finished clip leaves; the engine's own clock says when it ended.
      it = !voice.loop && voice.next >= samples.size() ? voices.erase(it) : std::next(it);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    // Two full voices sum to 65534, which scales to about 45874 and is clamped to 32767 instead of
    // wrapping.
    out[i] = static_cast<int16_t>(std::clamp(mixBuffer[i] * 0.7f, -32768.0f, 32767.0f));
  }
}

}  // namespace app
