/*
 * Opens the league table directly, without a duel, and follows one climb from the first picture to
 * the continue button. Each test stores a league position, calls Begin, fixes the length of the
 * climb with Climbs, opens the table and runs frames until UntilOver sees the button. It then
 * compares the places shown with what was stored. The tests cover a normal climb, reaching first
 * place, the speed of the steps, the move to the next league and the case where no league is left.
 */
#include "game/battles/Rating.h"

#include <gtest/gtest.h>

#include "game/battles/RatingCell.h"
#include "game/core/StoredKeys.h"
#include "tests/game/battles/BattleScene.h"

namespace {

using namespace critlets;
using battle_test::BattleScene;
using testing_support::GameTestContext;

class RatingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Slots({0, -1, -1, -1, -1, -1});
    scene.Nicknames("Ann\nBo\nCy");
  }
  void Begin() {
    context.Start();
    context.StepFrames(2);
  }
  /// Climbs exactly `places` (a draw from `places` to `places` + 1, exclusive).
  void Climbs(int places) {
    scene.config->ratingUpMin = places;
    scene.config->ratingUpMax = places + 1;
  }
  void Open() {
    // The object is activated before StartMove, so the climb runs on an active table.
    table().GetGameObject().SetActive(true);
    table().StartMove();
  }
  /// Until the continue button shows; the frames it took, -1 when it never did.
  int UntilOver() { return context.UpdateUntil(600, [&] { return BattleScene::Shown(table().button.Get()); }); }
  Rating& table() { return *scene.rating; }
  [[nodiscard]] int Stored(const std::string& key) { return context.Settings().GetInt(key); }
  /// The places the rival rows show, bottom to top; 0 for a hidden row.
  [[nodiscard]] std::vector<int> Places() {
    // The text starts with a number sign, which is cut off before the conversion: "#34" gives 34.
    // Hidden rows give 0, which is no valid place.
    std::vector<int> places;
    for (const Ref<RatingCell>& cell : table().cells) {
      const RatingCell* row = cell.Get();
      places.push_back(row && row->GetGameObject().ActiveSelf() ? std::stoi(row->number->GetText().substr(1)) : 0);
    }
    return places;
  }
  [[nodiscard]] std::string PlayerPlace() { return table().playerCell->number->GetText(); }

  GameTestContext context;
  BattleScene scene{context};
};

TEST_F(RatingTest, TheFirstTableIsTheFirstLeagueAtItsStartWithFourRivalsEachSide) {
  Begin();
  Climbs(2);
  Open();
  context.StepFrame();
  EXPECT_EQ(table().leagueName->GetText(), "Pebble\nLeague");
  EXPECT_EQ(PlayerPlace(), "#30");
  EXPECT_EQ(Places(), (std::vector<int>{34, 33, 32, 31, 29, 28, 27, 26}));
  EXPECT_EQ(table().ratingTop->color, table().ratingTopColors[0]);
  ASSERT_NE(table().critletCell->critlet.Get(), nullptr);
  EXPECT_EQ(table().critletCell->critlet->GetComponent<Critlet>()->critletID, 18) << "the league's reward";
  for (const Ref<RatingCell>& cell : table().cells) {
    const std::string name = cell->cellName->GetText();
    EXPECT_TRUE(name == "Ann" || name == "Bo" || name == "Cy") << name;
  }
  ASSERT_GT(UntilOver(), 0);
  EXPECT_EQ(PlayerPlace(), "#28");
  // From 30 to 28 the player passes 29 and 28. Those rows now count as 30 and 29 below, and the
  // two lowest rows return at the top as 25 and 24.
  EXPECT_EQ(Places(), (std::vector<int>{32, 31, 30, 29, 27, 26, 25, 24})) << "the overtaken rivals below, new ones above";
  EXPECT_EQ(Stored(keys::NewPlayerTop(0)), 28);
  EXPECT_EQ(Stored(keys::kCoachDead), 1);
  EXPECT_EQ(Stored(keys::kLegendaryIndex), 0);
  EXPECT_TRUE(table().RatingActive()) << "open until the continue button";
  table().Next();
  EXPECT_FALSE(table().RatingActive());
  EXPECT_FALSE(table().GetGameObject().ActiveSelf());
}

TEST_F(RatingTest, AClimbLargerThanThePlacesLeftStopsAtFirstPlaceAndGrantsTheReward) {
  context.Settings().SetInt(keys::NewPlayerTop(0), 3);
  Begin();
  // Five places up from 3 would be -2, so the climb has to stop at 1 after two steps.
  Climbs(5);
  Open();
  context.StepFrame();
  EXPECT_EQ(Places(), (std::vector<int>{7, 6, 5, 4, 2, 1, 0, 0})) << "no place 0 or above first";
  ASSERT_GT(UntilOver(), 0);
  EXPECT_EQ(PlayerPlace(), "#1");
  EXPECT_EQ(Places(), (std::vector<int>{5, 4, 3, 2, 0, 0, 0, 0})) << "recycled rows above first place stay hidden";
  EXPECT_EQ(Stored(keys::NewPlayerTop(0)), 1) << "the league is finished";
  EXPECT_EQ(Stored(keys::kLegendaryIndex), 1);
  EXPECT_EQ(Stored(keys::CritletOpen(18)), 1) << "the reward joins the roster";
  EXPECT_TRUE(table().confetti[0]->ActiveSelf());
  const auto names = context.Analytics().Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "reach_#1"), names.end());
  EXPECT_EQ(Stored(keys::kCoachDead), 1);
}

TEST_F(RatingTest, AClimbLandingExactlyOnFirstPlaceFinishesTheLeagueToo) {
  // From 3, a climb of 2 lands on 1 without being cut short, so finishing must depend on the place
  // reached and not on the cut.
  context.Settings().SetInt(keys::NewPlayerTop(0), 3);
  Begin();
  Climbs(2);
  Open();
  ASSERT_GT(UntilOver(), 0);
  EXPECT_EQ(Stored(keys::NewPlayerTop(0)), 1);
  EXPECT_EQ(Stored(keys::CritletOpen(18)), 1);
  EXPECT_TRUE(table().confetti[0]->ActiveSelf());
}

TEST_F(RatingTest, AClimbOfEightSpeedsUpForTwoStepsAndSlowsForTheLast) {
  Begin();
  Climbs(8);
  Open();
  // Starts with the speed before the climb and adds a value when it changes. Steps 2 to 6 keep
  // 0.04 and add nothing, so eight steps leave four entries.
  std::vector<float> speeds{table().moveSpeed};
  ASSERT_GT(context.UpdateUntil(600, [&] {
    if (table().moveSpeed != speeds.back()) speeds.push_back(table().moveSpeed);
    return BattleScene::Shown(table().button.Get());
  }), 0);
  ASSERT_EQ(speeds.size(), 4u);
  EXPECT_FLOAT_EQ(speeds[1], 0.045f) << "after step 0";
  EXPECT_FLOAT_EQ(speeds[2], 0.04f) << "after step 1, kept over steps 2 to 6";
  EXPECT_FLOAT_EQ(speeds[3], 0.045f) << "after step 7";
  EXPECT_EQ(PlayerPlace(), "#22");
}

TEST_F(RatingTest, AfterALeagueIsFinishedTheNextOneStartsAtItsOwnPlace) {
  context.Settings().SetInt(keys::NewPlayerTop(0), 1);
  context.Settings().SetInt(keys::kLegendaryIndex, 1);
  Begin();
  Climbs(2);
  Open();
  context.StepFrame();
  EXPECT_EQ(table().leagueName->GetText(), "Shell\nLeague");
  EXPECT_EQ(PlayerPlace(), "#20");
  EXPECT_EQ(table().ratingTop->color, table().ratingTopColors[1]);
  // Rewards follow the league number: 18 for league 0, so 19 here.
  EXPECT_EQ(table().critletCell->critlet->GetComponent<Critlet>()->critletID, 19);
  ASSERT_GT(UntilOver(), 0);
  EXPECT_EQ(Stored(keys::NewPlayerTop(1)), 18);
  EXPECT_EQ(Stored(keys::NewPlayerTop(0)), 1);
}

TEST_F(RatingTest, WithEveryLeagueFinishedTheTableClosesAtOnceAndTheCoachStaysBeaten) {
  // Place 1 in a league means it is finished.
  for (int league = 0; league < 3; ++league) context.Settings().SetInt(keys::NewPlayerTop(league), 1);
  Begin();
  Open();
  // No frame is stepped after Open, so the table must close within the opening calls themselves.
  // The coach still has to be stored as beaten, or the way on would stay shut.
  EXPECT_FALSE(table().RatingActive());
  EXPECT_FALSE(table().GetGameObject().ActiveSelf());
  EXPECT_EQ(Stored(keys::kCoachDead), 1);
  EXPECT_EQ(Stored(keys::kLegendaryIndex), 0);
}

}  // namespace
