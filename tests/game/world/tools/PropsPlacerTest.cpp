// The prop placer: a press places the chosen prop, which rests on the hit point of the surface under
// the pointer and becomes part of it; one let go over open water is not placed.
#include <gtest/gtest.h>

#include "engine/ui/Dropdown.h"
#include "game/world/tools/MeshBounds.h"
#include "game/world/tools/PropsPlacer.h"
#include "tests/game/world/tools/ToolsScene.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;
using tools_test::ToolsScene;

class PropScene {
 public:
  PropScene() {
    // A crate whose looks stand off its own origin: 2 high, their middle 0.5 above it.
    GameObject& crate = context.CreateTemplate("Crate");
    Look& box = crate.AddComponent<Look>();
    box.size = {1, 2, 1};
    box.offset = {0, 0.5f, 0};
    // A table: a solid box whose top is 1.5 above the ground.
    table = &context.Create("Table");
    table->GetTransform().SetPosition({3, 0, 3});
    MeshCollider& top = table->AddComponent<MeshCollider>();
    top.size = {4, 1.5f, 4};
    top.center = {0, 0.75f, 0};
    placer = &context.Add<PropsPlacer>("Props");
    placer->_catalogue = {Template{Ref<GameObject>(&crate)}};
    placer->SetSelected();
  }

  GameTestContext context;
  ToolsScene scene{context};
  GameObject* table = nullptr;
  PropsPlacer* placer = nullptr;
};

TEST(PropsPlacerTest, APlacedPropRestsItsLooksOnTheHitPointAndBecomesPartOfTheSurface) {
  PropScene s;
  s.scene.Click({3.5f, 1.5f, 2.25f});
  GameObject* crate = s.context.GetScene().FindByPath("/Table/Crate");
  ASSERT_NE(crate, nullptr) << "the crate hangs under what it landed on";
  const MeshBounds bounds = MeshBounds::World(*crate);
  EXPECT_NEAR(bounds.min.y, 1.5f, 1e-4f) << "the bottom of its looks on the table's top";
  EXPECT_NEAR(bounds.Centre().x, 3.5f, 1e-3f);
  EXPECT_NEAR(bounds.Centre().z, 2.25f, 1e-3f);
  // position = hit + up * (half the height + (own height - the looks' middle)) = 1.5 + 1 - 0.5
  EXPECT_NEAR(crate->GetTransform().GetPosition().y, 2.0f, 1e-4f);
  EXPECT_NE(crate->GetComponent<MeshCollider>(), nullptr) << "rays find a placed prop";
}

TEST(PropsPlacerTest, APropLetGoOverOpenWaterIsNotPlaced) {
  PropScene s;
  s.scene.Click({-30, 0, 0});
  EXPECT_EQ(s.context.CountNamed("Crate"), 0);
}

TEST(PropsPlacerTest, TheHeldPropFollowsThePointerAcrossSurfaces) {
  PropScene s;
  GameObject& island = s.scene.MakeIsland(1, {-6, 0, 0});
  s.scene.Drag({3, 1.5f, 3}, {-6, 0, 1});
  GameObject* crate = s.context.GetScene().FindByPath("/Island 1/Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_NEAR(MeshBounds::World(*crate).min.y, 0.0f, 1e-4f);
  EXPECT_EQ(crate->GetTransform().GetParent(), &island.GetTransform());
}

}  // namespace
