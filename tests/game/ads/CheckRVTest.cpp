/*
 * Checks that an icon's Check() picks its ready sprite when a video is loaded and the device is
 * online, and its off sprite otherwise. The scene is started with or without a video, the
 * connection is then set, and Check() is called by hand.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "game/ads/CheckRV.h"
#include "tests/game/ads/AdsScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;
using ads_test::AdsScene;
using testing_support::GameTestContext;

struct IconCase {
  const char* name;
  bool online;
  bool videoReady;
  bool active;
};

class CheckRVTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(CheckRVTest, TheIconShowsWhetherAVideoCanBeWatched) {
  GameTestContext context;
  AdsScene scene(context);
  CheckRV& icon = context.Add<CheckRV>("VideoIcon");
  icon.image = &context.Add<Image>("Picture", &icon.GetTransform());
  icon.active = SpriteId{"icons/video-ready"};
  icon.inactive = SpriteId{"icons/video-off"};
  scene.StartWithVideo(GetParam().videoReady);
  // The connection is set after the start, so the offline row still has its video ready and the
  // missing connection alone must switch the icon off.
  Application::SetInternetReachable(GetParam().online);
  icon.Check();
  EXPECT_EQ(icon.image->sprite, GetParam().active ? icon.active : icon.inactive);
}

INSTANTIATE_TEST_SUITE_P(States, CheckRVTest,
                         ::testing::Values(IconCase{"Ready", true, true, true}, IconCase{"NotReady", true, false, false},
                                           IconCase{"Offline", false, true, false}),
                         testing_support::CaseName);

}  // namespace
