/*
 * Plays sounds through AudioSource components in a small test scene and checks what reaches the
 * audio backend. Most tests share a fixture that installs a counting backend before the scene
 * starts, so plays, live voices and their volumes can be read back without a sound device. Time
 * moves by stepped frames of 1/60 s, which turns clip lengths and fades into exact frame counts.
 * The last tests work without the fixture: one has no audio system, one swaps the backend under a
 * playing source, and one looks only at the component's registration.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CountingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/tween/TweenRunner.h"
#include "tests/fixtures/SceneTestContext.h"

namespace {

using namespace engine;
using testing_support::SceneTestContext;

// Collects the warnings logged during a test beside the backend's counts, so a test can check both
// what played and what was refused.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The raw pointer is taken before the move, because afterwards the audio system owns the
    // backend and this unique_ptr is empty.
    auto counting = std::make_unique<CountingAudioBackend>();
    backend = counting.get();
    InstallAudio(context.GetEngine(), std::move(counting));
    // The lambda holds a pointer to this fixture, so TearDown has to remove it before the fixture
    // goes away; otherwise a later log line would write into a dead vector.
    listener = Log::AddListener([this](const std::string& line, const std::string&, LogType type) {
      if (type == LogType::Warning) warnings.push_back(line);
    });
  }
  void TearDown() override { Log::RemoveListener(listener); }

  // Sets the fields before the test calls context.Start(), since playOnAwake takes effect there.
  // It is off by default here, so a test's play counts come from its own calls unless it asks
  // otherwise.
  AudioSource& Source(const std::string& name, const char* clipId, bool loop, bool playOnAwake = false) {
    AudioSource& source = context.Create(name).AddComponent<AudioSource>();
    source.clip.id = clipId;
    source.loop = loop;
    source.playOnAwake = playOnAwake;
    return source;
  }
  // Returns -1 when there is no voice or more than one. That lies outside the 0..1 volume range,
  // so a stray second voice fails a volume check instead of passing by luck.
  [[nodiscard]] float VolumeOfOnlyVoice() const {
    return backend->LiveVoiceCount() == 1 ? backend->LiveVoices().begin()->second.volume : -1.0f;
  }

  std::vector<std::string> warnings;
  int listener = 0;
  SceneTestContext context;
  CountingAudioBackend* backend = nullptr;  // owned by the engine's audio system
};

TEST_F(AudioSourceTest, ACopyOfASoundTemplatePlaysOnceAndEndsAfterItsLength) {
  GameObject& sound = context.CreateTemplate("CoinSound");
  AudioSource& templateSource = sound.AddComponent<AudioSource>();
  templateSource.clip.id = "coin";
  context.Start();
  EXPECT_EQ(backend->PlayCount("coin"), 0) << "templates never play";

  AudioSource& copy = *Instantiate(sound).GetComponent<AudioSource>();
  EXPECT_EQ(backend->PlayCount("coin"), 1);
  EXPECT_TRUE(copy.IsPlaying());
  // The limit of 120 frames is four times the expected 30 (0.5 s * 60), so a clip that does not
  // end gives a wrong count rather than a hanging test.
  const int frames = context.UpdateUntil(120, [&] { return !copy.IsPlaying(); });
  EXPECT_EQ(frames, 30) << "the default 0.5 s clip at 1/60 s";
  EXPECT_EQ(backend->LiveVoiceCount(), 0u);
  context.StepFrames(60);
  EXPECT_EQ(backend->PlayCount("coin"), 1) << "once, not again";
}

TEST_F(AudioSourceTest, AClipPlaysForTheLengthTheBackendGivesIt) {
  backend->SetClipLength("fanfare", 1.25f);
  AudioSource& source = Source("Fanfare", "fanfare", false);
  context.Start();
  source.Play();
  // 1.25 s * 60 frames a second = 75 frames.
  EXPECT_EQ(context.UpdateUntil(200, [&] { return !source.IsPlaying(); }), 75);
}

// One way of making a source fall silent. The name becomes part of the test's name, so it may hold
// just letters, digits and underscores.
struct SilencingCase {
  const char* name;
  std::function<void(AudioSource&)> silence;
};

class Silencing : public AudioSourceTest, public ::testing::WithParamInterface<SilencingCase> {};

// The source starts by itself through playOnAwake, and because it loops it would not end on its
// own: a count of 0 can come only from the case's action.
TEST_P(Silencing, StopsTheLoopingVoice) {
  AudioSource& source = Source("HealLoop", "heal", true, true);
  context.Start();
  ASSERT_EQ(backend->LiveVoiceCount(), 1u);
  GetParam().silence(source);
  // Each case gets a full frame before the check, so the destroying ones need not act inside the
  // call itself.
  context.StepFrame();
  EXPECT_EQ(backend->LiveVoiceCount(), 0u);
  EXPECT_EQ(backend->PlayCount("heal"), 1);
}

// The cases run from the source itself outwards: its own Stop, its enabled flag, its object, and
// last an object above it in the hierarchy.
const SilencingCase kSilencing[] = {
    {"Stop", [](AudioSource& s) { s.Stop(); }},
    {"DisableTheSource", [](AudioSource& s) { s.SetEnabled(false); }},
    {"DeactivateTheObject", [](AudioSource& s) { s.GetGameObject().SetActive(false); }},
    {"DestroyTheSource", [](AudioSource& s) { Destroy(s); }},
    {"DestroyTheObject", [](AudioSource& s) { Destroy(s.GetGameObject()); }},
    {"DestroyAParent", [](AudioSource& s) {
       // The parent is made and attached while the voice already plays, so the destroy has to
       // reach the source through its new place in the hierarchy.
       GameObject& parent = GameObject::Create("HUD");
       s.GetTransform().SetParent(&parent.GetTransform());
       Destroy(parent);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, Silencing, ::testing::ValuesIn(kSilencing),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AudioSourceTest, EnablingAgainWithPlayOnAwakePlaysAgain) {
  AudioSource& source = Source("Music", "theme", true, true);
  context.Start();
  source.SetEnabled(false);
  source.SetEnabled(true);
  // One play comes from the start and one from enabling again. The single live voice below shows
  // that disabling ended the first, as a looping voice would otherwise still be there.
  EXPECT_EQ(backend->PlayCount("theme"), 2);
  EXPECT_EQ(backend->LiveVoiceCount(), 1u);
  EXPECT_TRUE(source.IsPlaying());
}

// Follows the volume by three ways in: the field as it stands when Play is called, SetVolume on a
// playing voice, and a plain write to the field, which needs a frame to arrive.
TEST_F(AudioSourceTest, VolumeReachesThePlayingVoice) {
  AudioSource& source = Source("HealLoop", "heal", true);
  context.Start();
  source.volume = 0.8f;
  source.Play();
  EXPECT_FLOAT_EQ(VolumeOfOnlyVoice(), 0.8f);
  source.SetVolume(0.25f);
  EXPECT_FLOAT_EQ(VolumeOfOnlyVoice(), 0.25f) << "at once";
  source.SetVolume(3);
  EXPECT_FLOAT_EQ(VolumeOfOnlyVoice(), 1.0f) << "clamped to 0..1";
  source.volume = 0.5f;
  context.StepFrame();
  EXPECT_FLOAT_EQ(VolumeOfOnlyVoice(), 0.5f) << "a field written directly by the end of the frame";
}

TEST_F(AudioSourceTest, AFadeTweenMovesTheVoiceVolumeEveryFrame) {
  AudioSource& source = Source("HealLoop", "heal", true);
  context.Start();
  // Silenced before Play, so the voice does not sound at the default volume until the tween's
  // first step.
  source.SetVolume(0);
  source.Play();
  // The healing loop fades in like this: from 0 to its volume over 0.2 s.
  Tween::Value(source, 0, 1, 0.2f, [&](float v) { source.SetVolume(v); });
  // One entry for each frame: 0.2 s * 60 = 12 frames. Index 5 is the sixth frame, 0.1 s in, so a
  // linear fade stands at 0.5 there.
  std::vector<float> heard;
  for (int frame = 0; frame < 12; ++frame) {
    context.StepFrame();
    heard.push_back(VolumeOfOnlyVoice());
  }
  EXPECT_NEAR(heard[5], 0.5f, 1e-4f) << "6 of 12 frames";
  EXPECT_FLOAT_EQ(heard[11], 1.0f);
  EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
}

TEST_F(AudioSourceTest, OneShotsAreCountedAndLeaveTheMainClipAlone) {
  AudioSource& source = Source("Arena", "crowd", true);
  context.Start();
  source.volume = 0.5f;
  source.PlayOneShot(SoundId{"punch"});
  // The scale multiplies the source's volume: 0.5 * 0.5 = 0.25. The check below reads the last
  // entry of the voice map, which is this second shot.
  source.PlayOneShot(SoundId{"punch"}, 0.5f);
  EXPECT_EQ(backend->PlayCount("punch"), 2);
  EXPECT_FALSE(source.IsPlaying()) << "one-shots are not the source's clip";
  EXPECT_FLOAT_EQ(backend->LiveVoices().rbegin()->second.volume, 0.25f);

  // Play adds a third voice and Stop takes just that one away, which leaves the two punches.
  source.Play();
  source.Stop();
  EXPECT_EQ(backend->LiveVoiceCount(), 2u) << "Stop leaves one-shots to play out";
  source.SetEnabled(false);
  EXPECT_EQ(backend->LiveVoiceCount(), 0u) << "disabling silences them too";
}

TEST_F(AudioSourceTest, PlayingAgainRestartsTheClipOnOneVoice) {
  AudioSource& source = Source("Click", "click", false);
  context.Start();
  source.Play();
  // 20 of the clip's 30 frames pass, so without a real restart the wait below would end after 10
  // frames instead of 30.
  context.StepFrames(20);
  source.Play();
  EXPECT_EQ(backend->PlayCount("click"), 2);
  EXPECT_EQ(backend->LiveVoiceCount(), 1u);
  EXPECT_EQ(context.UpdateUntil(60, [&] { return !source.IsPlaying(); }), 30) << "the full length from the restart";
}

// Four calls are refused but three warnings come out, so repeating a refused call does not fill
// the log.
TEST_F(AudioSourceTest, PlayWithoutAClipOrWhileDisabledIsLoggedOnceAndSkipped) {
  AudioSource& silent = Source("Silent", "", false);
  AudioSource& off = Source("Off", "beep", false);
  context.Start();
  off.SetEnabled(false);
  silent.Play();
  silent.Play();
  off.Play();
  off.PlayOneShot(SoundId{"beep"});
  EXPECT_EQ(backend->TotalPlays(), 0);
  EXPECT_EQ(warnings.size(), 3u);
  // Stops the test here if nothing was logged, because the next line reads the first element.
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("/Silent"), std::string::npos) << "names the object: " << warnings[0];
}

// No InstallAudio call is made here. The calls must still be accepted, and SetVolume still stores
// its value in the field although there is no voice to pass it to.
TEST(AudioWithoutSystem, SourcesDoNothingQuietly) {
  SceneTestContext context;
  AudioSource& source = context.Create("Lonely").AddComponent<AudioSource>();
  source.clip.id = "beep";
  context.Start();
  source.Play();
  source.PlayOneShot(SoundId{"beep"});
  source.SetVolume(0.5f);
  context.StepFrame();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.volume, 0.5f);
}

/// Keeps its count of live voices in a variable that outlives it.
class WatchedBackend final : public AudioBackend {
 public:
  // Binds to the caller's int, which can still be read after the audio system has replaced and
  // dropped this backend.
  explicit WatchedBackend(int& liveVoices) : live(liveVoices) {}
  VoiceId Play(const std::string&, float, bool) override {
    ++live;
    return nextVoice++;
  }
  // The one place where the count falls, so a count back at 0 means that each voice was stopped
  // through this backend and not just forgotten.
  void Stop(VoiceId) override { --live; }
  void SetVolume(VoiceId, float) override {}
  [[nodiscard]] float ClipLength(const std::string&) const override { return 1; }

 private:
  int& live;
  VoiceId nextVoice = 1;
};

TEST(AudioInstall, InstallingAgainSwapsTheBackendAndSilencesTheOldOne) {
  SceneTestContext context;
  int firstLive = 0;
  AudioSystem& system = InstallAudio(context.GetEngine(), std::make_unique<WatchedBackend>(firstLive));
  AudioSource& source = context.Create("Loop").AddComponent<AudioSource>();
  source.clip.id = "hum";
  source.loop = true;
  // playOnAwake is left at its default, which starts the loop here and brings the first backend's
  // count to 1.
  context.Start();
  ASSERT_EQ(firstLive, 1);
  auto second = std::make_unique<CountingAudioBackend>();
  CountingAudioBackend* secondBackend = second.get();
  // The same AudioSystem must come back, so references to it stay good after a swap; only the
  // backend inside it changes.
  EXPECT_EQ(&InstallAudio(context.GetEngine(), std::move(second)), &system);
  EXPECT_EQ(&system.GetBackend(), secondBackend);
  EXPECT_EQ(firstLive, 0);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioRegistration, RegistersTheSourceWithItsContentFieldsAndHandlers) {
  ComponentRegistry registry;
  RegisterAudioComponents(registry);
  const ComponentType* type = registry.Find("AudioSource");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> fields;
  for (const FieldInfo& field : type->fields) fields.push_back(field.name);
  // Compares whole lists, so the order of the fields counts as well as their names.
  EXPECT_EQ(fields, (std::vector<std::string>{"clip", "volume", "loop", "playOnAwake"}));
  EXPECT_NE(FindHandler(type->handlers, "Play"), nullptr);
  EXPECT_NE(FindHandler(type->handlers, "Stop"), nullptr);
  EXPECT_FALSE(type->hasUpdate) << "sources cost nothing per frame";
}

}  // namespace
