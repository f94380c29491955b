// The cursor: a double press of the secondary button opens an island's price panel, presses take what
// is placed, islands drag in whole units, other things ride the surfaces, Q/E turn and Delete removes.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Outline.h"
#include "game/world/tools/Cursor.h"
#include "game/world/tools/IslandMenu.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/world/tools/ToolsScene.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;
using tools_test::ToolsScene;

// Two islands, the cursor and the price panel, which is hidden until a double press opens it. The
// frame stepped last lets the components start before a test presses.
class CursorScene {
 public:
  CursorScene() {
    first = &scene.MakeIsland(1, {0, 0, 0});
    second = &scene.MakeIsland(2, {12, 0, 0});
    GameObject& panel = context.Create("IslandMenu", &scene.CanvasRoot());
    panel.AddComponent<RectTransform>().sizeDelta = {400, 300};
    menu = &panel.AddComponent<IslandMenu>();
    panel.SetActive(false);
    cursor = &context.Add<Cursor>("Cursor");
    cursor->_islandMenu = menu;
    context.StepFrame();
  }

  GameTestContext context;
  ToolsScene scene{context};
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  IslandMenu* menu = nullptr;
  Cursor* cursor = nullptr;
};

struct DoubleCase {
  const char* name;
  int framesApart;  // between the two secondary presses, at 60 frames a second
  bool opens;
};
using testing_support::PrintTo;

class CursorDoublePressTest : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(CursorDoublePressTest, TwoSecondaryPressesWithinAQuarterSecondOpenThePanelOnThatIsland) {
  CursorScene s;
  const glm::vec3 onSecond(12, 0, 1);
  s.scene.Click(onSecond, 1);
  // Press to press makes framesApart: the first click took 2 frames and this loop adds 10 for 12
  // (0.2 s, inside the quarter second) or 16 for 18 (0.3 s, outside it).
  for (int frame = 2; frame < GetParam().framesApart; ++frame) s.context.StepFrame();  // the click took two
  s.scene.Click(onSecond, 1);
  EXPECT_EQ(s.menu->GetGameObject().ActiveSelf(), GetParam().opens);
  if (GetParam().opens) {
    EXPECT_EQ(s.menu->island.Get(), s.second->GetComponent<Island>());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorDoublePressTest,
                         ::testing::Values(DoubleCase{"TwoTenthsOfASecondApartOpen", 12, true},
                                           DoubleCase{"ThreeTenthsOfASecondApartDoNot", 18, false}),
                         testing_support::CaseName);

// x = 40 is open water, beyond the islands at 0 and 12. Two presses there find no island to open;
// the last, primary press there closes what the pair on island 1 opened.
TEST(CursorTest, ADoublePressOverOpenWaterOpensNothingAndAPressElsewhereClosesThePanel) {
  CursorScene s;
  s.scene.Click({40, 0, 0}, 1);
  s.scene.Click({40, 0, 0}, 1);
  EXPECT_FALSE(s.menu->GetGameObject().ActiveSelf());
  s.scene.Click({0, 0, 1}, 1);
  s.scene.Click({0, 0, 1}, 1);
  ASSERT_TRUE(s.menu->GetGameObject().ActiveSelf()) << "the press that opens it must not close it";
  EXPECT_EQ(s.menu->island.Get(), s.first->GetComponent<Island>());
  s.scene.Click({40, 0, 0});
  EXPECT_FALSE(s.menu->GetGameObject().ActiveSelf());
}

TEST(CursorTest, AnIslandDraggedMovesInWholeUnitsKeepingItsGripAndIsHighlightedWhileHeld) {
  CursorScene s;
  // Taken 2 units off its centre and moved 3.4 units: its centre moves 3, to whole units.
  s.scene.Press({14, 0, 0});
  s.context.StepFrame();
  EXPECT_TRUE(s.second->GetComponent<Outline>()->IsShown());
  // Gripped 2 units off centre, the pointer at 17.4 puts the centre at 15.4, which rounds to 15; z
  // goes from 0.3 to 0. Without the grip the centre would jump to 17.
  s.scene.MoveTo({17.4f, 0, 0.3f});
  s.context.StepFrame();
  s.scene.Release({17.4f, 0, 0.3f});
  s.context.StepFrame();
  EXPECT_EQ(s.second->GetTransform().GetPosition(), glm::vec3(15, 0, 0));
  EXPECT_FALSE(s.second->GetComponent<Outline>()->IsShown()) << "letting go switches the highlight off";
}

// The press is 2 units off the centre, yet pressing and releasing at one point moves nothing. The
// turns add up: E, E and Q give 90 + 90 - 90 = 90 degrees about y.
TEST(CursorTest, AClickOnlyTakesAndQAndETurnWhatIsHeldAQuarterTurn) {
  CursorScene s;
  s.scene.Press({14, 0, 0});
  s.context.StepFrame();
  s.scene.Key(Key::E);
  s.scene.Key(Key::E);
  s.scene.Key(Key::Q);
  s.scene.Release({14, 0, 0});
  s.context.StepFrame();
  EXPECT_EQ(s.second->GetTransform().GetPosition(), glm::vec3(12, 0, 0)) << "a click does not move it";
  EXPECT_NEAR(math::ToEuler(s.second->GetTransform().GetRotation()).y, 90.0f, 1e-3f);
}

TEST(CursorTest, APropRidesTheSurfaceUnderThePointerAndBecomesPartOfWhatItLandsOn) {
  CursorScene s;
  GameObject& rock = s.context.Create("Rock", &s.first->GetTransform());
  rock.GetTransform().SetLocalPosition({1, 0, 1});
  // The box is 1 high and raised by 0.5, so the rock's origin is at its foot and a height of 0
  // means it stands on the ground.
  rock.AddComponent<Look>().size = {1, 1, 1};
  rock.GetComponent<Look>()->offset = {0, 0.5f, 0};
  rock.AddComponent<MeshCollider>().center = {0, 0.5f, 0};
  s.scene.Drag({1, 0.5f, 1}, {11, 0, 2});
  EXPECT_EQ(rock.GetTransform().GetParent(), &s.second->GetTransform());
  EXPECT_NEAR(rock.GetTransform().GetPosition().x, 11.0f, 0.05f);
  EXPECT_NEAR(rock.GetTransform().GetPosition().y, 0.0f, 1e-3f) << "its box stands on the ground it landed on";
  // A held rock in the way of the pointer's ray would be hit instead of the surface below it.
  EXPECT_EQ(rock.GetLayer(), 0) << "see-through for rays only while held";
}

// The exception to becoming part of what it lands on: dropped at x = 3, near island 1, the zone
// still belongs to island 2, which it opens.
TEST(CursorTest, AZoneDraggedStaysWithTheIslandItOpens) {
  CursorScene s;
  GameObject& zone = s.context.Create("Zone", &s.second->GetTransform());
  zone.AddComponent<UnlockingZone>();
  zone.AddComponent<Look>().size = {3, 0.1f, 3};
  zone.AddComponent<MeshCollider>().size = {3, 0.1f, 3};
  s.scene.Drag({12, 0.05f, 0}, {3, 0, 0});
  EXPECT_EQ(zone.GetTransform().GetParent(), &s.second->GetTransform());
  EXPECT_NEAR(zone.GetTransform().GetPosition().x, 3.0f, 0.05f);
}

TEST(CursorTest, DeleteRemovesWhatIsHeld) {
  CursorScene s;
  // A Ref reads as null once its object is destroyed, whereas the raw s.first would dangle.
  const Ref<GameObject> first(s.first);
  s.scene.Press({0, 0, 2});
  s.context.StepFrame();
  s.scene.Key(Key::Delete);
  EXPECT_EQ(first.Get(), nullptr);
  // The button comes up after its object has gone, so the cursor has to have let go of it by then.
  s.scene.Release({0, 0, 2});
  s.context.StepFrame();
}

}  // namespace
