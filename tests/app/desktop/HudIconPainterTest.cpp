/*
 * Checks the step from a HUD id to its picture and the painting of each picture into an ImGui draw
 * list. Ids must match as a whole, and no two of the listed ids may share a picture.
 */
#include "app/desktop/HudIconPainter.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <set>


#include "tests/fixtures/ImGuiFrame.h"

namespace {

using app::HudIconPainter;
using app::HudPicture;

TEST(HudIconPainterTest, EveryHudButtonHasAPictureAndOtherIdsKeepTheirIcons) {
  std::set<HudPicture> seen;
  for (const char* id : {"hud/settings", "hud/collection", "hud/shop", "hud/heal", "hud/boost", "hud/x2", "hud/island",
                         "hud/map", "ui/coin"}) {
    const auto picture = HudIconPainter::PictureFor(id);
    ASSERT_TRUE(picture.has_value()) << id;
    EXPECT_TRUE(seen.insert(*picture).second) << id << " shares its picture";
  }
  // A bare prefix, extra characters after a known id and ids of other groups must all give no
  // picture.
  for (const char* id : {"hud/", "hud/settingsx", "ui/coin2", "flag/3", "critlet/Sparkit", "ui/lock", ""}) {
    EXPECT_FALSE(HudIconPainter::PictureFor(id).has_value()) << id;
  }
}

TEST(HudIconPainterTest, EveryPictureIsPaintedInsideItsPart) {
  testing_support::ImGuiFrame frame;
  for (const HudPicture picture : {HudPicture::Settings, HudPicture::Collection, HudPicture::Shop, HudPicture::Heal,
                                   HudPicture::Boost, HudPicture::DoubleCoins, HudPicture::Island, HudPicture::Map,
                                   HudPicture::Coin}) {
    ImDrawList list = testing_support::ImGuiFrame::NewList();
    HudIconPainter::Draw(list, picture, app::QuadFromRect(20, 20, 100, 100), {0, 0}, {1, 1}, engine::kWhite);
    const int id = static_cast<int>(picture);
    // A plain filled rectangle takes four vertices in ImGui, so this bound asks for a real
    // drawing.
    ASSERT_GT(list.VtxBuffer.Size, 30) << "picture " << id;
    // The part ends at 120 both ways; the bounds leave three pixels beyond each side.
    EXPECT_EQ(testing_support::ImGuiFrame::PointsOutside(list, ImVec2(17, 17), ImVec2(123, 123)), 0) << "picture " << id;
  }
}

}  // namespace
