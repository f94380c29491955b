/*
 * Keeps a list of voices, each tied to its source, beside the backend that sounds them. The two
 * change together: an entry that leaves the list has its backend voice stopped first. Play adds
 * entries, Stop and StopAll remove them, and EndFrame drops those that are over or have lost their
 * source. After the start, a volume is sent only when it differs from the last one sent.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/CountingAudioBackend.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // as the engine's own timers: a clip ends on the frame it is due
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> audioBackend)
    : backend(audioBackend ? std::move(audioBackend) : std::make_unique<CountingAudioBackend>()) {}

AudioSystem::~AudioSystem() {
  // The backend is a member and outlives this body, so the voices can still be stopped through it.
  for (const Voice& voice : voices) backend->Stop(voice.id);
}

void AudioSystem::EndFrame() {
  const double now = Engine::Current().GetTime().GetNow();
  std::erase_if(voices, [&](Voice& voice) {
    const AudioSource* owner = voice.owner.Get();
    // A clip of 0.5 seconds started at game time 10 is dropped by the first EndFrame at 10.5 or
    // later, give or take the epsilon.
    if (!owner || (!voice.loop && voice.endTime <= now + kTimeEpsilon)) {
      backend->Stop(voice.id);
      return true;
    }
    const float volume = VolumeOf(*owner, voice.volumeScale);
    if (volume != voice.sentVolume) {
      backend->SetVolume(voice.id, volume);
      voice.sentVolume = volume;
    }
    return false;
  });
}

AudioSystem* AudioSystem::Find() {
  Engine* engine = Engine::TryCurrent();
  // Null both without a running engine and without an audio system in it.
  return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
  return voice != 0 && std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == voice; });
}

VoiceId AudioSystem::Play(AudioSource& owner, const SoundId& clip, float volumeScale, bool loop) {
  const float volume = VolumeOf(owner, volumeScale);
  const VoiceId id = backend->Play(clip.id, volume, loop);
  if (id == 0) return 0;
  // A looping voice needs no length, since EndFrame checks loop before it reads endTime.
  const double length = loop ? 0.0 : static_cast<double>(backend->ClipLength(clip.id));
  voices.push_back(Voice{id, owner.GetInstanceID(), Ref<AudioSource>(&owner), volumeScale,
                         volume, loop, Engine::Current().GetTime().GetNow() + length});
  return id;
}

void AudioSystem::Stop(VoiceId voice) {
  if (voice == 0) return;
  std::erase_if(voices, [&](const Voice& v) {
    if (v.id != voice) return false;
    backend->Stop(v.id);
    return true;
  });
}

void AudioSystem::StopAll(const AudioSource& owner) {
  const int ownerId = owner.GetInstanceID();
  std::erase_if(voices, [&](const Voice& v) {
    if (v.ownerId != ownerId) return false;
    backend->Stop(v.id);
    return true;
  });
}

void AudioSystem::ApplyVolume(const AudioSource& owner) {
  const int ownerId = owner.GetInstanceID();
  for (Voice& voice : voices) {
    if (voice.ownerId != ownerId) continue;
    const float volume = VolumeOf(owner, voice.volumeScale);
    if (volume == voice.sentVolume) continue;
    backend->SetVolume(voice.id, volume);
    voice.sentVolume = volume;
  }
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> audioBackend) {
  // Voice ids mean something only to the backend that issued them, so no entry is carried over and
  // looping sounds do not resume on the new one.
  for (const Voice& voice : voices) backend->Stop(voice.id);
  voices.clear();
  backend = audioBackend ? std::move(audioBackend) : std::make_unique<CountingAudioBackend>();
}

float AudioSystem::VolumeOf(const AudioSource& owner, float scale) {
  // The product is clamped, not the factors: volume 0.5 at scale 0.5 gives 0.25, and 0.8 at scale
  // 2 gives 1.
  return std::clamp(owner.volume * scale, 0.0f, 1.0f);
}

AudioSystem& InstallAudio(Engine& engine, std::unique_ptr<AudioBackend> backend) {
  // An installed system stays in place and only its backend is swapped, so references to it remain
  // valid.
  if (AudioSystem* installed = engine.GetSystem<AudioSystem>()) {
    installed->SetBackend(std::move(backend));
    return *installed;
  }
  return engine.AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

}  // namespace engine
