/*
 * Drives the panel that floats over a Critlet and the healing effects on the team, each test in a
 * scene of its own. A test adds its objects, wires their references, calls Start, and only then
 * uses the component and reads back what changed. The two suites about Follow share one table type
 * and one pattern: follow, disturb one of the transforms, follow again, and compare the panel with
 * a fresh placement. What they guard is state kept from one Follow to the next, which must not
 * outlive a change in the hierarchy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/fixtures/TableCases.h"
#include "game/creatures/InfoOverMonster.h"
#include "tests/game/creatures/CreatureScene.h"

namespace {

using namespace critlets;
using creature_test::CreatureScene;
using testing_support::GameTestContext;
using testing_support::PrintTo;

struct BarCase {
  int hp;
  float fill;
};

class HpBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(HpBarTest, FillsFromItsFirstQuarter) {
  GameTestContext context;
  InfoOverMonster& panel = context.Add<InfoOverMonster>("Panel");
  Image& fill = context.Add<Image>("Fill", &panel.GetTransform());
  panel.fillHp = &fill;
  context.Start();
  panel.SetInfo(100, GetParam().hp, 3);
  EXPECT_NEAR(fill.fillAmount, GetParam().fill, 1e-5f);
}

// With a full health of 100 the fill is 0.23 + 0.77 * hp / 100: 50 gives 0.23 + 0.385 = 0.615.
// Health out of range ends at the bar's limits: -40 would come to -0.078 and reads back as 0, and
// 150 would pass 1 and reads back as 1. Adding 100 in the case name keeps out the minus sign,
// which a test name cannot hold, so -40 becomes Hp60.
INSTANTIATE_TEST_SUITE_P(Hp, HpBarTest,
                         ::testing::Values(BarCase{100, 1.0f}, BarCase{0, 0.23f}, BarCase{50, 0.615f},
                                           BarCase{-40, 0.0f}, BarCase{150, 1.0f}),
                         [](const auto& testInfo) { return "Hp" + std::to_string(testInfo.param.hp + 100); });

// The height is set to 12 and read only at the end, so one check covers both moves: Show and Hide
// change x and leave y alone.
TEST(InfoOverMonsterTest, ShowAndHideMoveTheBadgeAndKeepItsHeight) {
  GameTestContext context;
  InfoOverMonster& panel = context.Add<InfoOverMonster>("Panel");
  RectTransform& badge = context.Add<RectTransform>("Badge", &panel.GetTransform());
  badge.anchoredPosition = {0, 12};
  panel.levelImage = &badge;
  context.Start();
  panel.Show();
  EXPECT_FLOAT_EQ(badge.anchoredPosition.x, -7);
  panel.Hide();
  EXPECT_FLOAT_EQ(badge.anchoredPosition.x, 0);
  EXPECT_FLOAT_EQ(badge.anchoredPosition.y, 12);
}

struct WildNameCase {
  const char* name;
  Rarity rarity;
  const char* shown;
  Color colour;
};

class WildNameTest : public ::testing::TestWithParam<WildNameCase> {};

TEST_P(WildNameTest, AWildCritletShowsItsSpeciesAndRarityInTheRaritysColour) {
  GameTestContext context;
  InfoOverMonster& panel = context.Add<InfoOverMonster>("Panel");
  Text& name = context.Add<Text>("Name", &panel.GetTransform());
  // Hidden beforehand, so the last check proves that NameOver itself turns the label on.
  name.GetGameObject().SetActive(false);
  panel.nameText = &name;
  context.Start();
  panel.NameOver("Sparkit", GetParam().rarity);
  EXPECT_EQ(name.GetText(), GetParam().shown);
  EXPECT_EQ(name.color, GetParam().colour);
  EXPECT_TRUE(name.GetGameObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Rarities, WildNameTest,
    ::testing::Values(WildNameCase{"Common", Rarity::Common, "Sparkit \u00B7 Common", Color::FromBytes(184, 230, 194)},
                      WildNameCase{"Epic", Rarity::Epic, "Sparkit \u00B7 Epic", Color::FromBytes(213, 184, 255)},
                      WildNameCase{"Diamond", Rarity::Diamond, "Sparkit \u00B7 Diamond", Color::FromBytes(217, 246, 255)}),
    testing_support::CaseName);

TEST(InfoOverMonsterTest, APanelWithoutANameLabelIgnoresTheName) {
  GameTestContext context;
  InfoOverMonster& panel = context.Add<InfoOverMonster>("Panel");
  context.Start();
  panel.NameOver("Sparkit", Rarity::Rare);  // the team's and the groups' panels have no name label
  EXPECT_FALSE(panel.nameText.Get());
}

TEST(ParticleManagerTest, HealingEffectsGoOnPresentTeamMembersOnly) {
  GameTestContext context;
  CreatureScene scene(context);
  // -1 is an empty slot. The healing list keeps a place for it, so that an index there is still
  // the slot's number, but nothing is put in it.
  scene.Slots({1, -1, 2});
  GameObject& heal = context.CreateTemplate("HealFX");
  scene.particles->healFX = Template{Ref<GameObject>(&heal)};
  context.Start();
  scene.particles->StopHealing();  // before any start: nothing happens
  scene.particles->StartHealing();
  ASSERT_EQ(scene.particles->healing.size(), 3u);
  EXPECT_TRUE(scene.particles->healing[0]);
  EXPECT_FALSE(scene.particles->healing[1]);
  EXPECT_TRUE(scene.particles->healing[2]);
  // Slot 1 has no effect to stop, and naming it must do no harm; the call without a slot then
  // clears the others.
  scene.particles->StopHealing(1);
  scene.particles->StopHealing();
  EXPECT_FALSE(scene.particles->healing[0]);
  EXPECT_FALSE(scene.particles->healing[2]);
}

// One disturbance between two calls of Follow. The tests pass the panel, the holder it starts
// under and another object it can be moved to, in that order.
struct TiltChange {
  const char* name;
  std::function<void(engine::Transform& panel, engine::Transform& holder, engine::Transform& other)> apply;
};

// Between two frames' Follow: the tilt is set again only when it would come out different.
const TiltChange kTiltChanges[] = {
    {"HolderTurned", [](engine::Transform&, engine::Transform& h, engine::Transform&) { h.SetEulerAngles({0, 90, 0}); }},
    {"PanelTurned", [](engine::Transform& p, engine::Transform&, engine::Transform&) { p.SetEulerAngles({0, 0, 30}); }},
    {"MovedUnderAnotherHolder", [](engine::Transform& p, engine::Transform&, engine::Transform& o) { p.SetParent(&o); }},
    {"MadeARoot", [](engine::Transform& p, engine::Transform&, engine::Transform&) { p.SetParent(nullptr); }},
    {"NothingChanged", [](engine::Transform&, engine::Transform&, engine::Transform&) {}},
};

class PanelTiltTest : public ::testing::TestWithParam<TiltChange> {};

// The tilt is held in world space: neither the holder's first turn of 20 degrees nor a later one
// may show in it.
TEST_P(PanelTiltTest, FollowingKeepsThePanelTiltedTowardTheCameraWhateverTurnedInBetween) {
  GameTestContext context;
  engine::GameObject& holder = context.Create("Holder");
  holder.GetTransform().SetEulerAngles({0, 20, 0});
  engine::GameObject& other = context.Create("Other");
  other.GetTransform().SetEulerAngles({10, -70, 5});
  InfoOverMonster& panel = context.Add<InfoOverMonster>("Panel", &holder.GetTransform());
  context.Start();
  const glm::quat tilt = engine::math::Euler({45, 0, 0});
  engine::Transform& t = panel.GetTransform();
  panel.Follow({1, 2, 3});
  panel.Follow({1, 2, 4});
  GetParam().apply(t, holder.GetTransform(), other.GetTransform());
  panel.Follow({2, 2, 4});
  // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
  // -1; the absolute value accepts both.
  EXPECT_NEAR(std::fabs(glm::dot(t.GetRotation(), tilt)), 1.0f, 1e-5f) << "tilted 45 degrees down, facing +Z";
  EXPECT_NEAR(glm::distance(t.GetPosition(), glm::vec3(2, 2, 4)), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Changes, PanelTiltTest, ::testing::ValuesIn(kTiltChanges), testing_support::CaseName);

// Between two frames' Follow to the same spot: the kept local position is good only while the holder
// stays where it was.
const TiltChange kPlaceChanges[] = {
    {"HolderMoved", [](engine::Transform&, engine::Transform& h, engine::Transform&) { h.SetPosition({0, 0, 1}); }},
    {"HolderTurned", [](engine::Transform&, engine::Transform& h, engine::Transform&) { h.SetEulerAngles({0, 90, 0}); }},
    {"HolderScaled", [](engine::Transform&, engine::Transform& h, engine::Transform&) { h.SetLocalScale({2, 2, 2}); }},
    {"HolderCarried", [](engine::Transform&, engine::Transform& h, engine::Transform& o) {
       // Moving the other object leaves the holder's own local values as they are, yet shifts the
       // panel in the world. Looking at the direct parent's local values alone would miss it.
       h.SetParent(&o);
       o.SetPosition({5, 0, 0});
     }},
    {"PanelMoved", [](engine::Transform& p, engine::Transform&, engine::Transform&) { p.SetLocalPosition({7, 7, 7}); }},
    {"MovedUnderAnotherHolder", [](engine::Transform& p, engine::Transform&, engine::Transform& o) { p.SetParent(&o); }},
    {"MadeARoot", [](engine::Transform& p, engine::Transform&, engine::Transform&) { p.SetParent(nullptr); }},
    {"NothingChanged", [](engine::Transform&, engine::Transform&, engine::Transform&) {}},
};

class PanelPlaceTest : public ::testing::TestWithParam<TiltChange> {};

// The spot is the same in both calls, so finding it unchanged is not enough to skip the work:
// outside NothingChanged, the panel or what it hangs from is different by the second call.
TEST_P(PanelPlaceTest, FollowingTheSameSpotPlacesThePanelAsSetPositionWouldWhateverMovedInBetween) {
  GameTestContext context;
  engine::GameObject& holder = context.Create("Holder");
  holder.GetTransform().SetPosition({3, 0, -2});
  holder.GetTransform().SetEulerAngles({0, 20, 0});
  engine::GameObject& other = context.Create("Other");
  other.GetTransform().SetEulerAngles({10, -70, 5});
  InfoOverMonster& panel = context.Add<InfoOverMonster>("Panel", &holder.GetTransform());
  context.Start();
  engine::Transform& t = panel.GetTransform();
  const glm::vec3 spot{1.5f, 2.25f, 3.1f};
  panel.Follow(spot);
  GetParam().apply(t, holder.GetTransform(), other.GetTransform());
  panel.Follow(spot);
  // Read after the change, since the parent may by now be the other object or none. Without a
  // parent, local and world position are the same.
  const engine::Transform* parent = t.GetParent();
  const glm::vec3 expected = parent ? parent->InverseTransformPoint(spot) : spot;
  // The local position must match bit for bit, while the world position gets a tolerance, because
  // it goes back through the parent's transform and may round.
  EXPECT_TRUE(engine::math::SameBits(t.GetLocalPosition(), expected)) << "the very local position SetPosition gives";
  EXPECT_NEAR(glm::distance(t.GetPosition(), spot), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Changes, PanelPlaceTest, ::testing::ValuesIn(kPlaceChanges), testing_support::CaseName);

}  // namespace
