/*
 * Checks the level's progress bar by building a path of steps, reporting events to it and
 * comparing every icon's picture afterwards. The calls count differently: IslandOpen takes the
 * number of an island from one, CritletCaught the position among the Critlet steps from zero, and
 * ChangeSprite and Marked the position in the whole path from zero. Build must run first, since it
 * fills the fields, activates the bar and starts the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/ui/UIPath.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

/// A bar of one icon per step; the pictures of a kind are "<kind>/0", "<kind>/1" (reached), "<kind>/2" (done).
class UIPathTest : public ::testing::Test {
 protected:
  UIPath& Build(std::vector<PathType> steps) {
    GameObject& bar = context.Create("Path");
    bar.SetActive(false);  // set up once its fields are in, as a scene loads it
    path = &bar.AddComponent<UIPath>();
    path->pathTypes = std::move(steps);
    for (std::size_t i = 0; i < path->pathTypes.size(); ++i) {
      Image& icon = context.Create("Step" + std::to_string(i + 1), &bar.GetTransform()).AddComponent<Image>();
      // Steps not reached keep this picture, so "start" in an expected list means the bar has not
      // touched that icon.
      icon.SetSprite(SpriteId{"start"});
      path->icons.emplace_back(&icon);
    }
    for (const char* kind : {"island", "critlet", "boss"}) {
      // The first letter picks the list: i for island, c for Critlet, anything else the boss.
      std::vector<SpriteId>& sprites = kind[0] == 'i' ? path->islandSprites : kind[0] == 'c' ? path->critletSprites : path->bossSprites;
      // Pushed in state order, because the state serves as the index into the list.
      for (int state = 0; state < 3; ++state) sprites.push_back(SpriteId{std::string(kind) + "/" + std::to_string(state)});
    }
    path->bigMark = SpriteId{"mark"};
    bar.SetActive(true);
    context.Start();
    return *path;
  }
  /// The picture of every icon, in step order.
  [[nodiscard]] std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const auto& icon : path->icons) shown.push_back(icon->sprite.id);
    return shown;
  }

  GameTestContext context;
  UIPath* path = nullptr;
};

using Pictures = std::vector<std::string>;

TEST_F(UIPathTest, AnIslandCritletIslandBossPathShowsWhereThePlayerStands) {
  UIPath& bar = Build({PathType::Island, PathType::Critlet, PathType::Island, PathType::Boss});
  EXPECT_EQ(Shown(), (Pictures{"island/1", "critlet/1", "start", "start"}))
      << "the first island and the Critlet on it are reached at once";
  bar.IslandOpen(2);
  EXPECT_EQ(Shown(), (Pictures{"island/2", "critlet/1", "island/1", "boss/1"}))
      << "the second island opens: the first is done, the boss on it is reached";
  bar.CritletCaught(0);
  EXPECT_EQ(Shown(), (Pictures{"island/2", "mark", "island/1", "boss/1"}));
  bar.BossComplete();
  EXPECT_EQ(Shown(), (Pictures{"island/2", "mark", "island/1", "mark"}));
  EXPECT_TRUE(bar.Marked(1));
  EXPECT_TRUE(bar.Marked(3));
  EXPECT_FALSE(bar.Marked(0));
}

TEST_F(UIPathTest, OpeningAnIslandReachesWhatStandsOnItButNotWhatIsCaught) {
  UIPath& bar = Build({PathType::Island, PathType::Island, PathType::Critlet, PathType::Critlet, PathType::Island});
  // Index 1 is the second Critlet, the fourth step. It is marked before its island opens, and the
  // opening must not overwrite that.
  bar.CritletCaught(1);  // a Critlet beaten in an earlier visit reports itself at scene start
  bar.IslandOpen(2);
  EXPECT_EQ(Shown(), (Pictures{"island/2", "island/1", "critlet/1", "mark", "start"}));
  bar.IslandOpen(3);
  EXPECT_EQ(Shown(), (Pictures{"island/2", "island/2", "critlet/1", "mark", "island/1"}))
      << "a Critlet not caught stays reached when the way goes on";
}

TEST_F(UIPathTest, AMarkedStepKeepsItsMarkOverTheDonePicture) {
  UIPath& bar = Build({PathType::Island, PathType::Critlet, PathType::Island});
  bar.CritletCaught(0);
  bar.ChangeSprite(1, UIPath::kComplete);
  EXPECT_EQ(Shown()[1], "mark");
  bar.ChangeSprite(1, UIPath::kCurrent);
  EXPECT_EQ(Shown()[1], "critlet/1") << "only the done picture gives way to the mark";
}

TEST_F(UIPathTest, WhatThePathDoesNotHoldChangesNothing) {
  // One Critlet and three steps make Critlet index 1 and step 3 the first values out of range.
  UIPath& bar = Build({PathType::Island, PathType::Critlet, PathType::Island});
  const Pictures before = Shown();
  bar.CritletCaught(1);      // more Critlets than Critlet steps
  bar.CritletCaught(-1);
  bar.BossComplete();        // a path without a boss
  bar.ChangeSprite(3, UIPath::kCurrent);
  bar.IslandComplete(0);
  EXPECT_EQ(Shown(), before);
  bar.IslandOpen(3);         // an island beyond the path (the portal island the boss opens)
  EXPECT_EQ(Shown(), (Pictures{"island/2", "critlet/1", "start"})) << "the island before it is done all the same";
}

TEST_F(UIPathTest, AnEarlierIslandOpeningLateIsDoneNotCurrent) {
  UIPath& bar = Build({PathType::Island, PathType::Island, PathType::Island});
  bar.IslandOpen(3);
  // Opening island 3 has already completed the two before it, so this late report must neither
  // make island 2 current again nor lower lastOpened.
  bar.IslandOpen(2);
  EXPECT_EQ(Shown(), (Pictures{"island/2", "island/2", "island/1"}));
  EXPECT_EQ(bar.lastOpened, 3);
}

TEST_F(UIPathTest, AnEmptyPathIgnoresEverything) {
  UIPath& bar = Build({});
  bar.IslandOpen(2);
  bar.CritletCaught(0);
  bar.BossComplete();
  // No island was opened, so lastOpened keeps its zero even though IslandOpen(2) was called.
  EXPECT_EQ(bar.lastOpened, 0);
  EXPECT_EQ(bar.StepCount(), 0);
}

}  // namespace
