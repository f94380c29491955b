// The walkable area is kept between asks: whatever changes a surface between two asks shows in the second.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/navigation/NavigationTestScene.h"

namespace {

using namespace engine;
using testing_support::NavigationTestScene;
using testing_support::PrintTo;

struct Change {
  const char* name;
  bool walkable;  // the point (3, 0, 0) after the change
  std::function<void(NavSurface& island, GameObject& holder)> apply;
};

// An island of radius 2 under a holder; the point 3 units out is off it until the island changes.
const Change kChanges[] = {
    {"Grown", true, [](NavSurface& i, GameObject&) { i.GetTransform().SetLocalScale(glm::vec3(2)); }},
    {"HolderMoved", true, [](NavSurface&, GameObject& h) { h.GetTransform().SetPosition({1.4f, 0, 0}); }},
    {"RadiusWritten", false, [](NavSurface& i, GameObject&) { i.radius = 1; }},
    {"Hidden", false, [](NavSurface& i, GameObject&) { i.GetGameObject().SetActive(false); }},
    {"Destroyed", false, [](NavSurface& i, GameObject&) { Destroy(i.GetGameObject()); }},
};

class KeptAreaTest : public ::testing::TestWithParam<Change> {};

TEST_P(KeptAreaTest, AChangeBetweenTwoAsksShowsInTheSecond) {
  NavigationTestScene scene;
  GameObject& holder = scene.context.Create("Holder");
  NavSurface& island = scene.Disc("Island", {0, 0, 0}, 2);
  island.GetTransform().SetParent(&holder.GetTransform());
  NavSurface& far = scene.Disc("Far island", {50, 0, 0}, 1);
  scene.context.Start();
  scene.context.StepFrame();
  ASSERT_FALSE(NavigationTestScene::Walkable({3, 0, 0}));
  ASSERT_TRUE(NavigationTestScene::Walkable({50, 0, 0}));
  ASSERT_TRUE(NavigationTestScene::Walkable({1.5f, 0, 0}));
  GetParam().apply(island, holder);
  EXPECT_EQ(NavigationTestScene::Walkable({3, 0, 0}), GetParam().walkable) << "asked in the same frame";
  EXPECT_EQ(NavigationTestScene::Walkable({1.5f, 0, 0}), GetParam().walkable) << "asked in the same frame";
  EXPECT_TRUE(NavigationTestScene::Walkable({50, 0, 0})) << far.GetName() << " stays";
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptAreaTest, ::testing::ValuesIn(kChanges), testing_support::CaseName);

}  // namespace
