// The island placer: a press on open water places the chosen island, numbered after the islands there
// are, with its zone on top; dropdown values outside the catalogue wrap; a press on an island takes it.
#include <gtest/gtest.h>

#include "engine/ui/Dropdown.h"
#include "game/world/tools/IslandsPlacer.h"
#include "game/world/tools/MeshBounds.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/world/tools/ToolsScene.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;
using tools_test::ToolsScene;

/// Two catalogue islands (a small and a large disc) and a zone template.
class PlacerScene {
 public:
  PlacerScene() {
    for (const float across : {6.0f, 9.0f}) {
      GameObject& island = context.CreateTemplate("Isle" + std::to_string(static_cast<int>(across)));
      Look& top = island.AddComponent<Look>();
      top.shape = LookShape::Disc;
      top.size = {across, 0.4f, across};
      top.offset = {0, -0.2f, 0};
      catalogue.push_back(Template{Ref<GameObject>(&island)});
    }
    GameObject& zone = context.CreateTemplate("Zone");
    zone.AddComponent<UnlockingZone>();
    GameObject& list = context.Create("List", &scene.CanvasRoot());
    list.AddComponent<RectTransform>().anchoredPosition = {-400, -800};  // in a corner, off the islands
    dropdown = &list.AddComponent<Dropdown>();
    GameObject& spot = context.Create("PreviewSpot");
    placer = &context.Add<IslandsPlacer>("Islands");
    placer->_dropdown = dropdown;
    placer->_toPlacePosition = &spot.GetTransform();
    placer->_unlockingZoneTemplate = Template{Ref<GameObject>(&zone)};
    placer->_catalogue = catalogue;
    placer->SetSelected();
  }

  GameTestContext context;
  ToolsScene scene{context};
  std::vector<Template> catalogue;
  Dropdown* dropdown = nullptr;
  IslandsPlacer* placer = nullptr;
};

TEST(IslandsPlacerTest, APressOnOpenWaterPlacesAnIslandNumberedOneMoreThanTheIslandsBeforeIt) {
  PlacerScene s;
  for (int n = 1; n <= 3; ++n) s.scene.MakeIsland(n, {-40.0f + 12.0f * static_cast<float>(n), 0, 30});
  s.scene.Click({10.4f, 0, -7.5f});
  GameObject* placed = s.context.GetScene().FindByPath("/Island 4");
  ASSERT_NE(placed, nullptr);
  const Island* island = placed->GetComponent<Island>();
  EXPECT_EQ(island->number, 4);
  EXPECT_EQ(placed->GetTransform().GetPosition(), glm::vec3(10, 0, -8)) << "whole units on the ground";
  EXPECT_NE(placed->GetComponent<MeshCollider>(), nullptr) << "rays find it from now on";
  // Its zone hangs under it, linked both ways, standing on top of the island's middle.
  const UnlockingZone* zone = island->unlockingZone.Get();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->island.Get(), island);
  EXPECT_EQ(zone->GetTransform().GetParent(), &placed->GetTransform());
  EXPECT_NEAR(glm::distance(zone->GetTransform().GetPosition(), glm::vec3(10, 0, -8)), 0.0f, 1e-4f);
}

TEST(IslandsPlacerTest, APressOnAnIslandTakesItInsteadAndDragsItInWholeUnits) {
  PlacerScene s;
  GameObject& island = s.scene.MakeIsland(1, {0, 0, 0});
  s.scene.Drag({1, 0, 0}, {3.6f, 0, -2.2f});
  EXPECT_EQ(island.GetTransform().GetPosition(), glm::vec3(3, 0, -2));
  EXPECT_EQ(s.context.CountNamed("Island 2"), 0) << "no island is placed on top of another";
}

struct EntryCase {
  const char* name;
  int dropdownValue;
  int chosen;  // catalogue index
};
using testing_support::PrintTo;

class IslandsPlacerEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(IslandsPlacerEntryTest, TheDropdownValueChoosesTheEntryWrappingOutsideTheCatalogue) {
  PlacerScene s;
  s.dropdown->SetValueWithoutNotify(GetParam().dropdownValue);
  s.dropdown->value = GetParam().dropdownValue;  // past the list, as content may leave it
  s.placer->ChangeIsland();
  EXPECT_EQ(s.placer->_currentToPlaceNumber, GetParam().chosen);
  EXPECT_EQ(s.placer->_buildObjectTemplate.Get(), s.catalogue[static_cast<std::size_t>(GetParam().chosen)].Get());
  // The preview is a small copy at the preview spot.
  const GameObject* preview = s.placer->_currentToPlace.Get();
  ASSERT_NE(preview, nullptr);
  EXPECT_NEAR(preview->GetTransform().GetLocalScale().x, 0.005f, 1e-6f);
  EXPECT_EQ(s.context.CountNamed(preview->GetName()), 1) << "the last preview is gone";
}

INSTANTIATE_TEST_SUITE_P(Cases, IslandsPlacerEntryTest,
                         ::testing::Values(EntryCase{"InTheCatalogue", 1, 1}, EntryCase{"PastTheEndIsTheFirst", 5, 0},
                                           EntryCase{"NegativeIsTheLast", -1, 1}),
                         testing_support::CaseName);

TEST(IslandsPlacerTest, UnselectedItHidesItsDropdownAndPreviewAndPlacesNothing) {
  PlacerScene s;
  s.placer->SetUnselected();
  s.context.StepFrame();
  EXPECT_FALSE(s.dropdown->GetGameObject().ActiveSelf());
  EXPECT_EQ(s.placer->_currentToPlace.Get(), nullptr);
  s.scene.Click({20, 0, 20});
  EXPECT_EQ(s.context.CountNamed("Island 1"), 0);
}

}  // namespace
