/*
 * Checks how objects with looks become flat pictures made of parts, faces and outlines. The first
 * test builds a small scene by hand and captures it directly, to pin down draw order and the
 * dropping of faces that look away. The second loads the real content folder and asks a painter
 * for pictures by id, telling them apart by the mean colours of their parts.
 */
#include "app/desktop/ModelPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/render/Look.h"
#include "engine/setup/EngineSetup.h"
#include "game/GameTypes.h"
#include "tests/fixtures/SceneTestContext.h"

namespace {

using app::ModelPainter;
using app::ModelPicture;
using engine::Color;
using engine::GameObject;
using engine::Look;
using engine::LookShape;

Look& AddLook(GameObject& object, LookShape shape, Color color) {
  Look& look = object.AddComponent<Look>();
  look.shape = shape;
  look.color = color;
  return look;
}

/// The mean colour of a part's faces.
Color MeanColour(const ModelPicture::Part& part) {
  // Every colour entry of every face has the same weight, and alpha is set to 1 instead of
  // averaged. The part needs at least one face, since the sums are divided by the count.
  Color sum{0, 0, 0, 0};
  int count = 0;
  for (const auto& face : part.faces) {
    for (const Color& c : face.colors) {
      sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
      ++count;
    }
  }
  return {sum.r / static_cast<float>(count), sum.g / static_cast<float>(count), sum.b / static_cast<float>(count), 1};
}

/// The part with the most faces: a Critlet's body.
const ModelPicture::Part& Body(const ModelPicture& picture) {
  return *std::max_element(picture.parts.begin(), picture.parts.end(),
                           [](const auto& a, const auto& b) { return a.faces.size() < b.faces.size(); });
}

// A red box behind a blue ball, seen from the front: the box is drawn first, and only what faces
// the viewer is there.
TEST(ModelPainterTest, FarPartsComeFirstAndOnlyFacesTowardsTheViewerAreKept) {
  testing_support::SceneTestContext context;
  GameObject& root = context.Create("Model");
  AddLook(root, LookShape::Sphere, {0.2f, 0.3f, 0.9f, 1});
  GameObject& back = context.Create("Back", &root.GetTransform());
  // Under the identity view depth grows along +z, so the box at z = 2 lies behind the ball at 0.
  back.GetTransform().SetLocalPosition({0, 0, 2});
  AddLook(back, LookShape::Box, {0.9f, 0.2f, 0.2f, 1});
  GameObject& hidden = context.Create("Hidden", &root.GetTransform());
  AddLook(hidden, LookShape::Box, {0, 1, 0, 1});
  hidden.SetActive(false);
  context.Start();

  const ModelPicture picture = ModelPainter::Capture(root, glm::mat4(1.0f), false);
  ASSERT_EQ(picture.parts.size(), 2u) << "the hidden part is left out";
  // Parts are recognised by colour: the box stays more red than blue and the ball more blue than
  // red, whatever the shading does to them.
  const Color first = MeanColour(picture.parts[0]);
  const Color second = MeanColour(picture.parts[1]);
  EXPECT_GT(first.r, first.b) << "the box behind comes first";
  EXPECT_GT(second.b, second.r);
  EXPECT_EQ(picture.parts[0].faces.size(), 1u) << "of a box seen square on, its front face";
  // Ball and box both reach half a unit from the axis, so the picture runs from -0.5 to 0.5.
  EXPECT_NEAR(picture.low.x, -0.5f, 1e-3f);
  EXPECT_NEAR(picture.high.y, 0.5f, 1e-3f);
  EXPECT_FALSE(picture.parts[1].lines.empty()) << "the ball has its outline";

  // Turned round, the ball is behind.
  const ModelPicture turned =
      ModelPainter::Capture(root, glm::mat4_cast(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0))), false);
  // Half a turn about y takes the box from z = 2 to z = -2, in front of the ball, so the blue part
  // now comes first.
  ASSERT_EQ(turned.parts.size(), 2u);
  EXPECT_GT(MeanColour(turned.parts[0]).b, MeanColour(turned.parts[0]).r);
}

// Species are told apart on a card: their pictures are painted from their own looks.
TEST(ModelPainterTest, SpeciesPicturesArePaintedFromTheirFormTemplates) {
  testing_support::SceneTestContext context;
  engine::ComponentRegistry components;
  engine::AssetRegistry assets;
  // Engine and game types are both registered before the library loads content with these
  // registries.
  engine::RegisterEngineTypes(components, assets);
  critlets::RegisterGameTypes(components, assets);
  engine::ContentLibrary library(context.GetEngine(), components, assets);
  ASSERT_TRUE(library.Load(std::filesystem::path(CRITLETS_SOURCE_DIR) / "content"));
  // The painter is handed no library, so the loaded one has to be made current before pictures are
  // asked for.
  engine::ContentLibrary::SetCurrent(&library);
  ModelPainter painter;
  const ModelPicture* sparkit = painter.SpeciesPicture("critlet/Sparkit");
  const ModelPicture* pebblet = painter.SpeciesPicture("critlet/Pebblet");
  const ModelPicture* body = painter.SpeciesPicture("critlet-body/Sparkit");
  ASSERT_NE(sparkit, nullptr);
  ASSERT_NE(pebblet, nullptr);
  ASSERT_NE(body, nullptr);
  // Comparing addresses shows that the second request reuses the stored picture. The pointers are
  // also read after later requests, so adding pictures must not move the earlier ones.
  EXPECT_EQ(painter.SpeciesPicture("critlet/Sparkit"), sparkit) << "painted once";
  const Color yellow = MeanColour(Body(*sparkit));
  const Color grey = MeanColour(Body(*pebblet));
  // Red minus blue measures how yellow a body is: near zero for grey, large for yellow. Comparing
  // the two bodies leaves room for shading.
  EXPECT_GT(yellow.r - yellow.b, grey.r - grey.b + 0.2f) << "a yellow species and a grey one";
  EXPECT_EQ(painter.SpeciesPicture("ui/coin"), nullptr);
  EXPECT_EQ(painter.SpeciesPicture("critlet/NoSuchForm"), nullptr);

  // The shop's skins and hats are painted from the player's own looks.
  const ModelPicture* explorer = painter.PlayerLookPicture("skin/Explorer");
  const ModelPicture* diver = painter.PlayerLookPicture("skin/Diver");
  ASSERT_NE(explorer, nullptr);
  ASSERT_NE(diver, nullptr);
  EXPECT_NE(painter.PlayerLookPicture("hat/Cap"), nullptr);
  // One matching part is enough, because a jacket is only part of the figure and a mean over the
  // whole picture would dilute its colour.
  const auto hasPart = [](const ModelPicture& picture, auto colourTest) {
    return std::any_of(picture.parts.begin(), picture.parts.end(),
                       [&](const ModelPicture::Part& part) { return colourTest(MeanColour(part)); });
  };
  EXPECT_TRUE(hasPart(*explorer, [](const Color& c) { return c.r - c.b > 0.4f; })) << "an orange jacket";
  // Explorer must lack the strong blue that Diver is then required to have, so the two skins
  // cannot share one picture.
  EXPECT_FALSE(hasPart(*explorer, [](const Color& c) { return c.b - c.r > 0.4f; }));
  EXPECT_TRUE(hasPart(*diver, [](const Color& c) { return c.b - c.r > 0.4f; })) << "a blue one";
  EXPECT_EQ(painter.PlayerLookPicture("skin/NoSuchSkin"), nullptr);
  EXPECT_EQ(painter.PlayerLookPicture("critlet/Sparkit"), nullptr);
  // The library is local to this test, so it stops being the current one before it is destroyed.
  engine::ContentLibrary::SetCurrent(nullptr);
}

}  // namespace
