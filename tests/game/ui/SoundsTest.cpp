/*
 * Checks interface effects, button clicks, footsteps and music by counting what reaches a counting
 * audio backend. Effects are templates: playing one puts a copy into the scene for about two
 * seconds, so tests can look at play counts as well as at copies found by name. A test makes its
 * objects, calls context.Start and only then acts. Walking comes from overriding the "Vertical"
 * axis, and the music is switched through the HUD's toggle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CountingAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Toggle.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/ui/ButtonSound.h"
#include "game/ui/Footsteps.h"
#include "game/ui/Music.h"
#include "game/ui/UISounds.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "tests/fixtures/GameTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;
using testing_support::PrintTo;

// The position is the effect's number on the HUD: 0 is "open", 1 "close", 2 "click", 3 "reward"
// and 4 "swap". Reordering the names changes what the ids in the tests mean.
constexpr const char* kEffects[] = {"open", "close", "click", "reward", "swap"};

/// A HUD with the five interface effects (templates named after them, clips "ui/<name>"), a walking
/// player with two footstep clips, and sound on.
class SoundsTest : public ::testing::Test {
 protected:
  SoundsTest() {
    config = &context.Add<Config>("Config");
    config->soundActive = true;
    config->musicActive = true;
    context.Add<GameManager>("GameManager");
    hud = &context.Add<UIManager>("HUD");
    for (const char* name : kEffects) hud->soundTemplates.push_back(Effect(name));
    joystick = &context.Add<Joystick>("Joystick");
    GameObject& body = context.Create("Player");
    body.SetTag("Player");
    player = &body.AddComponent<Character>();
    steps = &body.AddComponent<Footsteps>();
    steps->character = player;
    // Seconds into the walking cycle at which the two footsteps fall; the second also ends the
    // cycle.
    steps->timimg = {0.25f, 0.5f};
    steps->clips = {Effect("step-1"), Effect("step-2")};
  }
  // One name serves twice: copies in the scene are counted by it, and plays are counted by the
  // clip "ui/" plus the name.
  Template Effect(const std::string& name) {
    GameObject& sound = context.CreateTemplate(name);
    sound.AddComponent<AudioSource>().clip = SoundId{"ui/" + name};
    return Template{Ref<GameObject>(&sound)};
  }
  [[nodiscard]] static CountingAudioBackend& Backend() {
    // A cast to a reference throws when the backend is of another type, so no test can go on with
    // counts that mean nothing.
    return dynamic_cast<CountingAudioBackend&>(AudioSystem::Find()->GetBackend());
  }
  [[nodiscard]] static int Plays(const std::string& name) { return Backend().PlayCount("ui/" + name); }
  /// Sound copies standing in the scene, of every effect.
  [[nodiscard]] int Copies() {
    int count = 0;
    // The templates bear the same names but are not counted: the test with sound off expects 0
    // although all of them exist.
    for (const char* name : kEffects) count += context.CountNamed(name);
    return count + context.CountNamed("step-1") + context.CountNamed("step-2");
  }
  GameObject& Panel(int soundID, int disableID) {
    GameObject& panel = context.Create("Panel");
    // Made inactive before UISounds is added, so the panel first shows when a test says so, with
    // both ids already set.
    panel.SetActive(false);
    UISounds& sounds = panel.AddComponent<UISounds>();
    sounds.soundID = soundID;
    sounds.disableID = disableID;
    return panel;
  }
  void Walk(float vertical) { Input::System()->SetAxisOverride("Vertical", vertical); }

  GameTestContext context;
  Config* config = nullptr;
  UIManager* hud = nullptr;
  Joystick* joystick = nullptr;
  Character* player = nullptr;
  Footsteps* steps = nullptr;
};

struct PanelCase {
  const char* name;
  int disableID;
  const char* closing;  // the effect heard as the panel hides
};

class PanelSoundTest : public SoundsTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelSoundTest, APanelSoundsAsItShowsAndAsItHides) {
  GameObject& panel = Panel(3, GetParam().disableID);
  context.Start();
  panel.SetActive(true);
  EXPECT_EQ(Plays("reward"), 1);
  panel.SetActive(false);
  EXPECT_EQ(Plays(GetParam().closing), 1);
  // The total rules out a further sound, for example one made while the scene started with the
  // panel hidden.
  EXPECT_EQ(Backend().TotalPlays(), 2);
}

// A disableID of -1 falls back to effect 1, "close"; 4 picks "swap" instead.
INSTANTIATE_TEST_SUITE_P(Closing, PanelSoundTest,
                         ::testing::Values(PanelCase{"DefaultIsEffectOne", -1, "close"},
                                           PanelCase{"ItsOwnEffect", 4, "swap"}),
                         testing_support::CaseName);

TEST_F(SoundsTest, AnEffectIsACopyUnderTheHudThatGoesAfterTwoSeconds) {
  GameObject& panel = Panel(0, -1);
  context.Start();
  panel.SetActive(true);
  ASSERT_EQ(context.CountNamed("open"), 1);
  Transform* copy = hud->GetTransform().Find("open");
  ASSERT_NE(copy, nullptr) << "the copy plays at the listener, under the HUD";
  // 119 frames are 1.98 s and the two below bring it to 2.02 s, one on either side of the two
  // seconds.
  context.StepFrames(119);
  EXPECT_EQ(context.CountNamed("open"), 1);
  context.StepFrames(2);
  EXPECT_EQ(context.CountNamed("open"), 0);
}

TEST_F(SoundsTest, WithSoundOffNothingIsMadeAtAllAndTheFootstepTurnStays) {
  config->soundActive = false;
  GameObject& panel = Panel(0, -1);
  GameObject& buttonObject = context.Create("Button");
  Button& button = buttonObject.AddComponent<Button>();
  buttonObject.AddComponent<ButtonSound>().audioSource = hud->soundTemplates[2];
  context.Start();
  panel.SetActive(true);
  panel.SetActive(false);
  button.Click();
  Walk(1);
  // 1.5 s of walking, time for several footsteps if sound were on, so a step still at 0 means the
  // turn was really kept.
  context.StepFrames(90);
  EXPECT_EQ(Copies(), 0);
  EXPECT_EQ(Backend().TotalPlays(), 0);
  EXPECT_EQ(steps->step, 0) << "a footstep not heard keeps its turn";
}

TEST_F(SoundsTest, AButtonClicksOnEveryPressThatCounts) {
  GameObject& buttonObject = context.Create("Button");
  Button& button = buttonObject.AddComponent<Button>();
  buttonObject.AddComponent<ButtonSound>().audioSource = hud->soundTemplates[2];
  context.Start();
  button.Click();
  button.Click();
  EXPECT_EQ(Plays("click"), 2);
  button.interactable = false;
  button.Click();
  EXPECT_EQ(Plays("click"), 2) << "a press that does nothing makes no sound";
}

TEST_F(SoundsTest, AWalkerStepsAtAQuarterAndAHalfSecondOfEachCycleWithTheClipsInTurn) {
  context.Start();
  Walk(1);
  // The frames the footsteps fall on, from the fixed frame time as the component adds it up.
  const auto frameTime = static_cast<float>(1.0 / 60.0);
  std::vector<int> expected;
  float timer = 0;
  bool first = false;
  for (int frame = 1; frame <= 120; ++frame) {
    // Added up in float as in the component, because 15 additions of a sixtieth can land on either
    // side of 0.25 and move a footstep by a frame.
    timer += frameTime;
    if (timer >= 0.25f && !first) {
      first = true;
      expected.push_back(frame);
    }
    if (timer >= 0.5f && first) {
      // Back to 0, not down by 0.5: what ran over the half second is dropped and does not shorten
      // the next cycle.
      timer = 0;
      first = false;
      expected.push_back(frame);
    }
  }
  // 120 frames hold four cycles of 30 with two footsteps each. Were a cycle 31 frames long, the
  // fourth would end at 124 and only seven footsteps would fit.
  ASSERT_EQ(expected.size(), 8u);
  EXPECT_NEAR(expected[0], 15, 1);
  EXPECT_NEAR(expected[1], 30, 1);
  std::vector<int> heard;
  std::vector<int> clips;
  int before = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    context.StepFrame();
    const int now = Plays("step-1") + Plays("step-2");
    if (now == before) continue;
    before = now;
    heard.push_back(frame);
    // Notes the running count of the second clip at each footstep: it stays put when "step-1"
    // plays and goes up when "step-2" does, hence 0, 1, 1, 2 and so on.
    clips.push_back(Plays("step-2"));
  }
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(clips, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4})) << "the two clips take turns";
}

TEST_F(SoundsTest, StoppingRestartsTheCycleAndRidingOrBeingHeldMakesNoFootsteps) {
  context.Start();
  Walk(1);
  // 10 frames and the later 12 are each shorter than the 15 or so before a footstep, but together
  // they would be long enough. Silence therefore shows that the one still frame restarted the
  // cycle.
  context.StepFrames(10);
  Walk(0);
  context.StepFrame();
  Walk(1);
  context.StepFrames(12);
  EXPECT_EQ(Backend().TotalPlays(), 0) << "the cycle started again when the player stopped";
  // The axis stays at 1 from here to the end, so the silence comes from the bike and then from the
  // hold, not from a player told to stop.
  player->animator = &context.Add<Animator>("Bike");
  context.StepFrames(120);
  EXPECT_EQ(Backend().TotalPlays(), 0) << "no footsteps on a bike";
  player->animator = nullptr;
  player->StopPlayer();
  context.StepFrames(120);
  EXPECT_EQ(Backend().TotalPlays(), 0) << "a player held by a screen stands still";
}

// Adds a looping track and the HUD's music switch to the sound fixture. Its constructor runs after
// the base's, so the HUD and config it builds on already exist.
class MusicTest : public SoundsTest {
 protected:
  MusicTest() {
    GameObject& track = context.Create("Music");
    source = &track.AddComponent<AudioSource>();
    source->clip = SoundId{"music/test"};
    source->loop = true;
    // The source does not start by itself, so a playing track is the work of the Music component.
    source->playOnAwake = false;
    music = &track.AddComponent<Music>();
    music->audioSource = source;
    hud->music = &context.Add<Toggle>("MusicSwitch");
  }
  void Switch(bool on) {
    // The toggle is set without telling its listeners and the HUD's handler is then called by
    // hand, so one switch is handled once.
    hud->music->SetIsOnWithoutNotify(on);
    hud->MusicToggle();
  }

  AudioSource* source = nullptr;
  Music* music = nullptr;
};

TEST_F(MusicTest, TheTrackFollowsTheMusicSwitchAtOnce) {
  context.Start();
  EXPECT_TRUE(source->IsPlaying());
  Switch(false);
  EXPECT_FALSE(source->IsPlaying());
  // Asks the backend as well, since the source could report a stop while its voice still sounded.
  EXPECT_EQ(Backend().LiveVoiceCount(), 0u) << "silenced at once";
  Switch(true);
  EXPECT_TRUE(source->IsPlaying());
  // Switching on again starts the clip anew, which makes a second play.
  EXPECT_EQ(Backend().PlayCount("music/test"), 2);
}

TEST_F(MusicTest, AStoredOffIsHeardFromTheStartAndTheTrackComesBackWithItsObject) {
  // A stored 2 means off. It has to win over musicActive, which the fixture sets to true.
  context.Settings().SetInt(keys::kMusic, 2);
  context.Start();
  context.StepFrame();
  EXPECT_FALSE(source->IsPlaying()) << "the stored setting wins over the scene's default";
  music->GetGameObject().SetActive(false);
  Switch(true);  // heard by nothing while the music is hidden
  EXPECT_FALSE(source->IsPlaying());
  // The switch was turned on while the object was hidden, so the track has to read the current
  // setting as it is shown again.
  music->GetGameObject().SetActive(true);
  EXPECT_TRUE(source->IsPlaying()) << "shown again, it follows the setting";
}

}  // namespace
