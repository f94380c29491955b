/*
 * Drives the arena's timing scale and the choice of a Critlet frame by frame, in a BattleScene
 * that the fixture has started and made visible. ShowAttackScale sets the arrow swinging over
 * three zones whose multipliers change places from turn to turn, Attack stops it, and the arena
 * reads the zone half a second later. The choice lists the live team, and NextMonster sends a copy
 * of one member to the arena once its button has blinked.
 */
#include "game/battles/ArenaMenu.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/input/Input.h"
#include "game/battles/ChooseCritlet.h"
#include "game/core/StoredKeys.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/battles/BattleScene.h"

namespace {

using namespace critlets;
using battle_test::BattleScene;
using testing_support::GameTestContext;

class ArenaMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Slots({-1, 2, 4, -1, -1, -1});  // slot 0 empty: the live Critlets are slots 1 and 2
    // Species 2 gets no stored level, so the choice has one stored and one unstored Critlet to
    // show.
    context.Settings().SetInt(keys::CritletLevel(4), 5);
    context.Start();
    context.StepFrames(2);
    scene.menu->GetGameObject().SetActive(true);
    scene.arenaCamera->SetActive(true);  // its screens show and take presses
  }
  [[nodiscard]] RectTransform& Arrow() const { return *scene.menu->attackArrowPos.Get(); }
  [[nodiscard]] Critlet* Team(int slot) const { return scene.roster->CritletInSlot(slot); }

  // The scene is built from the context, so the context has to be declared first.
  GameTestContext context;
  BattleScene scene{context};
};

TEST_F(ArenaMenuTest, EveryTurnShowsAnotherRotationOfTheThreeMultipliers) {
  ArenaMenu& menu = *scene.menu;
  std::vector<int> last;
  std::set<std::vector<int>> seen;
  for (int turn = 0; turn < 60; ++turn) {
    menu.ShowAttackScale();
    const std::vector<int> zones = menu.multiplierZones;
    ASSERT_EQ(zones.size(), 3u);
    // The first zone settles the other two: starting at 1 gives 1, 2, 0. The numbers are indexes
    // into the symbols, the colours and ArenaMenu::Multiplier, not multipliers themselves.
    EXPECT_EQ(zones[1], (zones[0] + 1) % 3);
    EXPECT_EQ(zones[2], (zones[0] + 2) % 3);
    // On the first turn last is empty, so the comparison passes.
    EXPECT_NE(zones, last) << "turn " << turn << " repeats the arrangement before it";
    for (int z = 0; z < 3; ++z) {
      EXPECT_EQ(menu.symbolTexts[static_cast<std::size_t>(z)]->GetText(), menu.sybmols[static_cast<std::size_t>(zones[static_cast<std::size_t>(z)])]);
      EXPECT_EQ(menu.attackScaleParts[static_cast<std::size_t>(z)]->color, menu.colors[static_cast<std::size_t>(zones[static_cast<std::size_t>(z)])]);
    }
    last = zones;
    seen.insert(zones);
    menu.Attack();
  }
  EXPECT_EQ(seen.size(), 3u) << "all three arrangements come up";
}

TEST_F(ArenaMenuTest, TheArrowOnItsWayBackFromTheLeftEndIsStillInZoneZeroAndStopsWhereItIs) {
  ArenaMenu& menu = *scene.menu;
  menu.ShowAttackScale();
  // The inner leg takes 0.5 s and the outer legs 1 s: 120 frames is the middle of the way back.
  context.StepFrames(120);
  // 0.5 s of inner leg, 1 s of outer leg and 0.5 s of the next outer leg make 2 s, so the arrow
  // lies between the left end and the half mark.
  const glm::vec2 at = Arrow().anchoredPosition;
  EXPECT_GT(at.x, ArenaMenu::kLeftPos.x);
  EXPECT_LT(at.x, ArenaMenu::kLeftHalfPos.x);
  EXPECT_EQ(menu.arrowZone, 0);
  menu.Attack();
  // 0.5 s are 30 frames: after 29 the arena has nothing yet, and the single step below brings the
  // attack.
  context.StepFrames(29);
  EXPECT_FALSE(scene.arena->playerAttacked) << "read half a second after the tap";
  EXPECT_EQ(Arrow().anchoredPosition, at) << "the arrow stops where it is";
  context.StepFrame();
  EXPECT_TRUE(scene.arena->playerAttacked);
  EXPECT_FLOAT_EQ(scene.arena->multiplier, ArenaMenu::Multiplier(menu.multiplierZones[0]));
  EXPECT_FALSE(menu.attackScale->ActiveSelf());
}

TEST_F(ArenaMenuTest, ATapOverAnInterfaceElementLeavesTheArrowSwinging) {
  ArenaMenu& menu = *scene.menu;
  Image& cover = *scene.menu->playerFill.Get();  // an HP bar, here one that takes presses
  // Makes the bar catch presses; the ASSERT below confirms it, or the ignored tap would prove
  // nothing.
  cover.raycastTarget = true;
  const glm::vec2 onCover = cover.GetRectTransform()->GetScreenRect().Center();
  ASSERT_TRUE(ArenaMenu::IsPointerOverUIObject(onCover));
  menu.ShowAttackScale();
  Input::PointerDown(onCover);
  context.StepFrame();
  Input::PointerUp(onCover);
  context.StepFrame();
  EXPECT_FALSE(menu.attack);
  EXPECT_TRUE(menu.IsSwinging());
  const glm::vec2 open{5, 5};
  ASSERT_FALSE(ArenaMenu::IsPointerOverUIObject(open));
  Input::PointerDown(open);
  context.StepFrame();
  EXPECT_TRUE(menu.attack);
  EXPECT_FALSE(menu.IsSwinging());
}

// The form index steps up at levels 5 and 15 but stays within the forms there are: level 15 gives
// 2 with three forms, while level 20 gives 0 with a single one.
struct FormCase {
  const char* name;
  int forms;
  int storedLevel;
  int form;
};
using testing_support::PrintTo;

const FormCase kForms[] = {
    {"NeverStoredShowsTheFirstForm", 3, 0, 0}, {"LevelFour", 3, 4, 0},       {"LevelFiveShowsTheSecond", 3, 5, 1},
    {"LevelFourteen", 3, 14, 1},              {"LevelFifteenShowsTheThird", 3, 15, 2},
    {"ASingleFormAlwaysShowsIt", 1, 20, 0},
};

class ChooseFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(ChooseFormTest, TheModelIsTheFormTheStoredLevelGives) {
  EXPECT_EQ(ChooseCritlet::FormAt(GetParam().forms, GetParam().storedLevel), GetParam().form);
}

INSTANTIATE_TEST_SUITE_P(Table, ChooseFormTest, ::testing::ValuesIn(kForms), testing_support::CaseName);

TEST_F(ArenaMenuTest, TheChoiceListsTheLiveTeamAndButtonISendsTheIthLiveCritlet) {
  ChooseCritlet& choice = *scene.choose;
  choice.StartChooseMonster();
  ASSERT_EQ(choice.critlets.size(), 2u);
  // Layouts are indexed by the number of buttons less one.
  EXPECT_TRUE(choice.buttonsCount[1]->ActiveSelf()) << "the layout of two buttons";
  EXPECT_FALSE(choice.buttonsCount[0]->ActiveSelf());
  EXPECT_FALSE(choice.buttonsCount[2]->ActiveSelf());
  ASSERT_EQ(choice.buttons.size(), 2u);
  const Text* first = choice.buttons[0]->GetGameObject().GetComponentInChildren<Text>();
  const Text* second = choice.buttons[1]->GetGameObject().GetComponentInChildren<Text>();
  EXPECT_EQ(first->GetText(), "level 1") << "species 2 was never stored";
  EXPECT_EQ(second->GetText(), "level 5");
  EXPECT_EQ(choice.monsters[0]->GetComponent<Critlet>()->evolutionID, 0);
  EXPECT_EQ(choice.monsters[1]->GetComponent<Critlet>()->evolutionID, 1);
  EXPECT_EQ(choice.monsters[1]->GetTransform().GetParent(), &choice.buttons[1]->GetTransform());

  // The argument counts live Critlets, not slots: 1 is slot 2, species 4, because slot 0 is empty.
  choice.NextMonster(1);
  choice.NextMonster(0);  // during the blink: ignored
  std::vector<std::string> pictures;
  // The condition is polled as frames pass, so it doubles as a recorder: it notes the button's
  // picture whenever that changes, until the choice closes.
  const int frames = context.UpdateUntil(60, [&] {
    const std::string now = choice.buttons[1]->sprite.id;
    if (pictures.empty() || pictures.back() != now) pictures.push_back(now);
    return !choice.menu->ActiveSelf();
  });
  // 3 x 0.2 s x 60 = 36 frames, each blink showing orange and then blue.
  EXPECT_EQ(frames, 36) << "three blinks of 0.2 s";
  EXPECT_EQ(pictures, (std::vector<std::string>{"ui/button-orange", "ui/button-blue", "ui/button-orange", "ui/button-blue",
                                                "ui/button-orange", "ui/button-blue"}));
  ASSERT_NE(scene.arena->GetPlayer(), nullptr);
  EXPECT_EQ(scene.arena->GetPlayer()->critletID, 4) << "the second live Critlet stands in slot 2";
  EXPECT_EQ(scene.arena->GetPlayer()->level, 5);
  EXPECT_NE(Team(2), scene.arena->GetPlayer());
}

}  // namespace
