/*
 * Plays the coach's part of the game frame by frame: walking up, the fight button, the fade into
 * the arena, the duel, and what follows a win, a loss or a restart. Tests first change settings,
 * slots or configuration and then call Begin, because the coach reads them at start. StartDuel and
 * FightToTheEnd then act as the player would, and the outcome is read from scene objects, stored
 * keys and analytics events. Some tests skip the duel and call NextCoachStep directly. The last
 * fixture adds the path bar, and the final test checks the countdown text alone.
 */
#include "game/battles/Coach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>

#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/core/StoredKeys.h"
#include "game/ui/UIPath.h"
#include "tests/game/battles/BattleScene.h"

namespace {

using namespace critlets;
using battle_test::BattleScene;
using testing_support::GameTestContext;

constexpr int kFade = 30;  // frames of a half-second fade or camera move at 60 frames a second

class CoachTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first two slots hold species 0 and 1, and -1 marks an empty slot. Both species are also
    // stored as open. A test may replace the slots before Begin.
    scene.Slots({0, 1, -1, -1, -1, -1});
    for (int species : {0, 1}) context.Settings().SetInt(keys::CritletOpen(species), 1);
  }
  // The island is opened after the start, since the start hides it. Ten frames are about 0.17 s,
  // enough for the 0.1 s the Critlet takes.
  void Begin() {
    context.Start();
    scene.OpenCoachIsland();
    context.StepFrames(10);  // the coach's Critlet stands 0.1 s after start
  }
  /// The player `d` units in front of the coach.
  void PlayerAt(float d) {
    // The coach stands at z = 10 and faces negative z, so d = 2 puts the player at z = 8. The
    // frame that follows lets the coach measure the new distance.
    scene.character->GetTransform().SetPosition(scene.coach->GetTransform().GetPosition() - glm::vec3(0, 0, d));
    context.StepFrame();
  }
  /// Walks up, presses the fight button and waits until the choice screen shows.
  void StartDuel() {
    PlayerAt(2);
    ASSERT_TRUE(BattleScene::Shown(scene.fightButton));
    scene.hud->StartFight();
    // UpdateUntil gives the number of frames it took, or -1 when the limit ran out. A failed
    // ASSERT leaves this helper but not the test that called it.
    ASSERT_GT(context.UpdateUntil(200, [&] { return BattleScene::Shown(scene.choose->menu.Get()); }), 0);
  }
  /// Sends the first Critlet and taps every turn until the duel is decided and handed back.
  void FightToTheEnd() {
    scene.choose->NextMonster(0);
    // The limit is 7200 frames, two minutes of play at 60 frames a second, so a duel that hangs
    // fails the test and does not block the run.
    const int frames = context.UpdateUntil(60 * 120, [&] {
      // The attack flag keeps it to one tap per turn: once the tap is made, the condition is false
      // for as long as the flag stays set.
      if (BattleScene::Shown(scene.menu->attackScale.Get()) && !scene.menu->attack) scene.menu->Attack();
      // After a win the league table waits for its continue button, and the arena is not handed
      // back before that press. After a loss the button does not show and this line does nothing.
      if (BattleScene::Shown(scene.rating->button.Get())) scene.rating->Next();
      return !scene.arena->IsArenaNow();
    });
    ASSERT_GT(frames, 0) << "the duel never ended";
  }
  [[nodiscard]] int Bursts() { return scene.Count("Burst"); }

  // Declared before the scene, which takes it by reference: members are built in this order and
  // destroyed in reverse.
  GameTestContext context;
  BattleScene scene{context};
};

TEST_F(CoachTest, TheButtonShowsWithinThreeUnitsGoesBeyondAndExactlyThreeChangesNothing) {
  Begin();
  PlayerAt(2.9f);
  EXPECT_TRUE(BattleScene::Shown(scene.fightButton));
  // 10, 3 and 7 are exact as floats, so the distance is exactly 3 and not a hair to either side.
  // Reaching it from both directions shows that the button keeps its last state there.
  PlayerAt(3.0f);
  EXPECT_TRUE(BattleScene::Shown(scene.fightButton)) << "at exactly 3 it stays";
  PlayerAt(3.1f);
  EXPECT_FALSE(BattleScene::Shown(scene.fightButton));
  PlayerAt(3.0f);
  EXPECT_FALSE(BattleScene::Shown(scene.fightButton)) << "at exactly 3 it stays away";
}

TEST_F(CoachTest, ItsCritletStandsBesideItWithTheEnemyMultipliersAndTheDifficultyAdded) {
  // Set before Begin, because the level is worked out when the Critlet is made.
  scene.game->difficult = 3;
  scene.Nicknames("ZippyFern");
  Begin();
  Critlet* own = scene.coach->GetCritlet();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->level, 5) << "2 in the scene plus the difficulty";
  EXPECT_EQ(own->damage, static_cast<int>(1.2f * (10 + 3 * 4)));
  // Level 5 is four steps above the first: damage 22 becomes 26, and 180 health times 1.3 lies
  // just below 234 in float and is cut to 233. Repeating the float expression avoids a wrong round
  // number.
  EXPECT_EQ(own->fullHp, static_cast<int>(1.3f * (100 + 20 * 4)));
  EXPECT_EQ(own->GetTransform().GetParent(), &scene.coach->GetTransform());
  // Pushing the Critlet away and stepping one frame shows that the coach keeps putting it back at
  // its side, not just once at start.
  own->GetTransform().SetLocalPosition({5, 0, 5});
  context.StepFrame();
  const glm::vec3 at = own->GetTransform().GetLocalPosition();
  EXPECT_FLOAT_EQ(at.x, 1.5f);
  EXPECT_FLOAT_EQ(at.z, 0.0f);
  EXPECT_EQ(scene.coachName->GetText(), "ZippyFern") << "the name from the list";
  EXPECT_TRUE(scene.flag->sprite.id == "flag/1" || scene.flag->sprite.id == "flag/2");
  EXPECT_FALSE(scene.portalZone->GetGameObject().ActiveSelf()) << "the portal island's zone waits for the coach";
}

TEST_F(CoachTest, TheDuelStartsOnceFadesTheFieldToWhiteAndHandsOverToTheArena) {
  Begin();
  PlayerAt(2);
  const glm::vec3 cameraFrom = scene.follow->GetTransform().GetPosition();
  scene.hud->StartFight();
  context.StepFrame();
  EXPECT_TRUE(scene.coach->IsDuelRunning());
  EXPECT_FALSE(scene.game->Fight()) << "the request is taken: no catchable spawn may start a fight with it";
  EXPECT_FALSE(scene.screenInfo->ActiveSelf());
  EXPECT_FALSE(scene.character->move);
  EXPECT_FALSE(scene.follow->IsEnabled());
  // With the frame above that makes 31, one more than the half second needs, so fade and camera
  // move are both complete.
  context.StepFrames(kFade);
  EXPECT_FLOAT_EQ(scene.hudWhite->color.a, 1.0f);
  EXPECT_FALSE(scene.follow->GetGameObject().ActiveSelf()) << "the field camera goes";
  const glm::vec3 moved = scene.follow->GetTransform().GetPosition() - cameraFrom;
  EXPECT_NEAR(glm::length(moved), 2.0f, 1e-3f);
  EXPECT_TRUE(scene.arena->IsArenaNow());
  EXPECT_TRUE(scene.arenaCamera->ActiveSelf());
  // The arena's screens come with the arena camera.
  const auto canvases = UiSystem::Current()->CanvasesInDrawOrder();
  EXPECT_TRUE(std::any_of(canvases.begin(), canvases.end(), [&](const Ref<Canvas>& c) { return c.Get() == scene.canvas->GetComponent<Canvas>(); }));
  // Pressing again changes nothing: one duel, one copy of the coach's Critlet.
  scene.game->Fight(true);
  context.StepFrames(kFade + 5);
  // The arena's copy has the same name as the original. A second duel would have added another
  // copy and made it 3.
  EXPECT_EQ(scene.Count(scene.coach->GetCritlet()->GetName()), 2) << "the coach's own and one arena copy";
  EXPECT_TRUE(BattleScene::Shown(scene.choose->menu.Get()));
}

TEST_F(CoachTest, AnEmptyTeamRefusesTheDuel) {
  scene.Slots({-1, -1, -1, -1, -1, -1});
  Begin();
  PlayerAt(2);
  EXPECT_FALSE(BattleScene::Shown(scene.fightButton)) << "nobody to fight with";
  // Goes around the hidden button to show that the coach itself refuses. The request must still be
  // used up, or it would start a duel later.
  scene.game->Fight(true);
  context.StepFrames(5);
  EXPECT_FALSE(scene.coach->IsDuelRunning());
  EXPECT_FALSE(scene.arena->IsArenaNow());
  EXPECT_TRUE(scene.screenInfo->ActiveSelf());
  EXPECT_TRUE(scene.follow->IsEnabled());
  EXPECT_FALSE(scene.game->Fight());
}

TEST_F(CoachTest, AWinClimbsTheLeagueStoresTheBeatenCoachThenPaysAndOpensThePortalIsland) {
  // Level 30 against the coach's low-level Critlet makes the win independent of the multipliers
  // drawn.
  context.Settings().SetInt(keys::CritletLevel(0), 30);
  Begin();
  StartDuel();
  FightToTheEnd();
  EXPECT_EQ(context.Settings().GetInt(keys::kCoachDead), 1) << "stored by the climb";
  EXPECT_LT(context.Settings().GetInt(keys::NewPlayerTop(0)), 30);
  // Zero is allowed here, since the follower may already be back when the wait begins.
  EXPECT_GT(context.UpdateUntil(2 * kFade, [&] { return scene.follow->IsEnabled(); }), -1);
  EXPECT_TRUE(scene.screenInfo->ActiveSelf());
  EXPECT_TRUE(scene.character->move);
  EXPECT_GT(context.UpdateUntil(120, [&] { return !scene.coach->GetGameObject().ActiveSelf(); }), 0);
  EXPECT_EQ(Bursts(), 1);
  // The price was 150 and nobody paid it: beating the coach clears it.
  EXPECT_EQ(scene.portalZone->FirstSlot()->cost, 0);
  EXPECT_TRUE(scene.portalZone->unlock);
  EXPECT_TRUE(scene.portalIsland->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(scene.hudWhite->color.a, 0.0f);
}

TEST_F(CoachTest, TheRewardWaitsForOpenScreensThenAQuarterSecond) {
  Begin();
  GameObject& settings = context.Create("Settings");
  scene.hud->settings = &settings;
  context.StepFrames(40);  // past the HUD's start-up check, which closes what it finds open
  settings.SetActive(true);
  // Reports the win directly, without a duel, so that the timing of the reward can be measured
  // alone.
  scene.coach->NextCoachStep(true);
  // Sixty frames are four times the quarter second, so a timer that kept running behind the panel
  // would have paid by now.
  context.StepFrames(60);
  EXPECT_EQ(Bursts(), 0) << "the settings panel pauses the field";
  settings.SetActive(false);
  const int frames = context.UpdateUntil(60, [&] { return Bursts() > 0; });
  EXPECT_EQ(frames, 16) << "a frame to see the panel gone, then 0.25 s";
  EXPECT_FALSE(scene.coach->GetGameObject().ActiveSelf());
}

TEST_F(CoachTest, TheRewardLevelIsTheCoinFactorTimesTheDifficultyUpToOneHundred) {
  scene.config->maxCoins = 1000;  // so the burst shows the level it was given
  scene.game->difficult = 4;      // 30 x 4 = 120, over the cap
  Begin();
  scene.coach->NextCoachStep(true);
  ASSERT_GT(context.UpdateUntil(60, [&] { return Bursts() > 0; }), 0);
  // Adds up whatever bursts exist, so a second burst would show as a wrong sum. Level 100 is worth
  // 12 + 300 = 312.
  int paid = 0;
  for (const CoinsSpawner* burst : FindObjectsOfType<CoinsSpawner>()) paid += burst->Amount();
  EXPECT_EQ(paid, 12 + 3 * 100);
}

TEST_F(CoachTest, ALossReportsTheStageLostMakesThePlayerWaitAndOffersTheRematch) {
  scene.config->enemyX1Chance = 0;
  scene.config->enemyX2Chance = 0;  // every hit of the coach's Critlet is x3: the level-1 team falls at once
  Begin();
  StartDuel();
  FightToTheEnd();
  EXPECT_EQ(context.Settings().GetInt(keys::kCoachDead), 0);
  EXPECT_FALSE(BattleScene::Shown(scene.rating)) << "no climb after a loss";
  // The wait begins after the fade back to the field, so two fades' worth of frames is allowed.
  ASSERT_GT(context.UpdateUntil(2 * kFade, [&] { return scene.coach->IsWaiting(); }), -1);
  const std::vector<std::string> stages = scene.StageEvents();
  // Has to be an ASSERT: the next lines index from the end and would read outside a shorter list.
  ASSERT_GE(stages.size(), 2u);
  EXPECT_EQ(stages[stages.size() - 2], "stage_finish:4:0:lose");
  EXPECT_EQ(stages.back(), "stage_start:4:1") << "the same island again, the counter advanced";
  EXPECT_EQ(scene.timerText->GetText(), "20.0");
  context.StepFrames(30);
  // Thirty frames are half a second: 20.0 becomes 19.5.
  EXPECT_EQ(scene.timerText->GetText(), "19.5");
  PlayerAt(2);
  EXPECT_FALSE(BattleScene::Shown(scene.fightButton)) << "no rematch during the wait";
  ASSERT_GT(context.UpdateUntil(20 * 60, [&] { return !scene.coach->IsWaiting(); }), 0);
  EXPECT_EQ(scene.timerText->GetText(), "");
  EXPECT_FALSE(scene.coach->IsDuelRunning());
  // The button needs one more frame after the wait, when the coach measures the distance again.
  // The player still stands 2 units away.
  context.StepFrame();
  EXPECT_TRUE(BattleScene::Shown(scene.fightButton)) << "the rematch is offered";
}

TEST_F(CoachTest, ARestartAfterTheCoachWasBeatenHidesItAndOpensThePortalIslandQuietly) {
  // Stored before the start, as an earlier run would have left it.
  context.Settings().SetInt(keys::kCoachDead, 1);
  Begin();
  context.StepFrames(60);
  EXPECT_FALSE(scene.coach->GetGameObject().ActiveSelf());
  EXPECT_EQ(scene.coach->GetCritlet(), nullptr) << "no Critlet is made";
  EXPECT_TRUE(scene.portalZone->unlock);
  EXPECT_TRUE(scene.portalIsland->GetGameObject().ActiveSelf());
  EXPECT_EQ(scene.game->progress, 1);
  // The stage was already reported when the coach was beaten, so a restart must not report it
  // again.
  for (const auto& event : context.Analytics().events) EXPECT_NE(event.name, "stage_finish") << "opened in an earlier run";
}

/// The path bar of the scene's last islands: island 4 with the coach, the boss, island 5 with the portal.
class CoachPathTest : public CoachTest {
 protected:
  void SetUp() override {
    // The base set-up fills the team and must still run, since overriding SetUp replaces it.
    CoachTest::SetUp();
    GameObject& bar = context.Create("Path");
    // The bar stays off while its lists are filled, so it first becomes active with an icon for
    // each step and its sprites in place.
    bar.SetActive(false);
    path = &bar.AddComponent<UIPath>();
    // Indices 0 to 3 are islands 1 to 4, index 4 is the boss and index 5 is island 5. Boss and
    // PortalIsland read the last two.
    path->pathTypes = {PathType::Island, PathType::Island, PathType::Island, PathType::Island, PathType::Boss,
                       PathType::Island};
    for (std::size_t i = 0; i < path->pathTypes.size(); ++i) {
      path->icons.emplace_back(&context.Add<Image>("Step" + std::to_string(i + 1), &bar.GetTransform()));
    }
    // The order is ahead, now, done. Islands and bosses share the names here because the tests
    // look at the state and not the picture.
    for (auto* sprites : {&path->islandSprites, &path->bossSprites}) *sprites = {SpriteId{"ahead"}, SpriteId{"now"}, SpriteId{"done"}};
    path->bigMark = SpriteId{"mark"};
    bar.SetActive(true);
  }
  [[nodiscard]] std::string Boss() const { return path->icons[4]->sprite.id; }
  [[nodiscard]] std::string PortalIsland() const { return path->icons[5]->sprite.id; }

  UIPath* path = nullptr;
};

TEST_F(CoachPathTest, BeatingTheCoachMarksTheBossAndTheWayToThePortalIslandIsNext) {
  context.Settings().SetInt(keys::CritletLevel(0), 30);
  Begin();
  path->IslandOpen(4);  // the coach's island, paid for
  EXPECT_EQ(Boss(), "now") << "the boss on the island just opened is the step reached";
  StartDuel();
  EXPECT_FALSE(scene.character->move) << "the duel holds the player";
  // Closing a screen normally gives the player control again; the duel must outrank that.
  scene.hud->SettingsActive(true);
  scene.hud->SettingsActive(false);
  EXPECT_FALSE(scene.character->move) << "a screen closing during the duel does not let the player go";
  FightToTheEnd();
  // A win ends with the coach hidden, after the fade back and the reward delay; 180 frames leave
  // room for both.
  ASSERT_GT(context.UpdateUntil(120 + 2 * kFade, [&] { return !scene.coach->GetGameObject().ActiveSelf(); }), 0);
  EXPECT_TRUE(scene.character->move);
  EXPECT_EQ(Boss(), "mark");
  EXPECT_TRUE(path->Marked(4));
  EXPECT_EQ(PortalIsland(), "now") << "the portal island the coach opened is next";
  EXPECT_EQ(path->icons[3]->sprite.id, "done");
}

TEST_F(CoachPathTest, ACoachBeatenInAnEarlierRunIsMarkedAtStart) {
  context.Settings().SetInt(keys::kCoachDead, 1);
  Begin();
  context.StepFrames(2);
  EXPECT_EQ(Boss(), "mark");
}

TEST(CoachCountdownTest, OneDecimalWithAPointInAnyLanguageAndNeverBelowZero) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup generates de_DE.UTF-8";
  const std::string commaLocale = Coach::CountdownText(4.5f);
  // Restored before the checks, so that a failure here does not leave the process with a comma as
  // decimal sign.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(commaLocale, "4.5");
  // 19.96 rounds up to 20.0, and without the lower limit a small negative rest would print as
  // -0.0.
  EXPECT_EQ(Coach::CountdownText(19.96f), "20.0");
  EXPECT_EQ(Coach::CountdownText(-0.01f), "0.0");
}

}  // namespace
