/*
 * Turns calls on a source into voices of the AudioSystem, which is looked up on each call. The
 * source remembers only the voice started by Play; one-shots are known to the system alone, which
 * finds them by their owner. The system reads the volume from the source itself, so the play calls
 * hand over just a scale.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kLog = "AUDIO";
}  // namespace

void AudioSource::Declare(Fields<AudioSource>& f) {
  f.Add("clip", &AudioSource::clip);
  f.Add("volume", &AudioSource::volume);
  f.Add("loop", &AudioSource::loop);
  f.Add("playOnAwake", &AudioSource::playOnAwake);
  f.Handler("Play", &AudioSource::Play);
  f.Handler("Stop", &AudioSource::Stop);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip.IsSet()) Play();
}

void AudioSource::OnDisable() {
  // StopAll goes by owner, so it also reaches one-shots, whose voices are not kept here.
  if (AudioSystem* system = AudioSystem::Find()) system->StopAll(*this);
  voice = 0;
}

bool AudioSource::IsPlaying() const {
  const AudioSystem* system = AudioSystem::Find();
  return system && system->IsPlaying(voice);
}

void AudioSource::Play() {
  AudioSystem* system = AudioSystem::Find();
  if (!system) return;
  if (!IsActiveAndEnabled()) {
    Log::WarningOnce("audio-inactive:" + GetGameObject().GetPath(), kLog,
                     "[AudioSource] " + GetGameObject().GetPath() + " cannot play while it is disabled or inactive");
    return;
  }
  if (!clip.IsSet()) {
    Log::WarningOnce("audio-no-clip:" + GetGameObject().GetPath(), kLog,
                     "[AudioSource] " + GetGameObject().GetPath() + " has no clip to play");
    return;
  }
  // Stopping the earlier voice first keeps Play from layering the clip over itself; a voice of 0
  // is ignored.
  system->Stop(voice);
  voice = system->Play(*this, clip, 1, loop);
}

void AudioSource::Stop() {
  if (AudioSystem* system = AudioSystem::Find()) system->Stop(voice);
  voice = 0;
}

void AudioSource::PlayOneShot(const SoundId& oneShot, float volumeScale) {
  AudioSystem* system = AudioSystem::Find();
  if (!system) return;
  if (!IsActiveAndEnabled() || !oneShot.IsSet()) {
    Log::WarningOnce("audio-oneshot:" + GetGameObject().GetPath(), kLog,
                     "[AudioSource] " + GetGameObject().GetPath() +
                         (oneShot.IsSet() ? " cannot play while it is disabled or inactive" : " was given no clip to play once"));
    return;
  }
  // The loop field is deliberately not passed on: a one-shot ends by itself even on a looping
  // source.
  system->Play(*this, oneShot, volumeScale, false);
}

void AudioSource::SetVolume(float value) {
  // A value of 1.5 is stored as 1. A direct write to the field is clamped only in the volume sent
  // out.
  volume = std::clamp(value, 0.0f, 1.0f);
  if (AudioSystem* system = AudioSystem::Find()) system->ApplyVolume(*this);
}

}  // namespace engine
