#include "app/desktop/HudIconPainter.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <set>


namespace {

using app::HudIconPainter;
using app::HudPicture;

TEST(HudIconPainterTest, EveryHudButtonHasAPictureAndOtherIdsKeepTheirIcons) {
  std::set<HudPicture> seen;
  for (const char* id : {"hud/settings", "hud/collection", "hud/shop", "hud/heal", "hud/boost", "hud/x2", "hud/island",
                         "ui/coin"}) {
    const auto picture = HudIconPainter::PictureFor(id);
    ASSERT_TRUE(picture.has_value()) << id;
    EXPECT_TRUE(seen.insert(*picture).second) << id << " shares its picture";
  }
  for (const char* id : {"hud/", "hud/settingsx", "ui/coin2", "flag/3", "critlet/Sparkit", "ui/lock", ""}) {
    EXPECT_FALSE(HudIconPainter::PictureFor(id).has_value()) << id;
  }
}

TEST(HudIconPainterTest, EveryPictureIsPaintedInsideItsPart) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(200, 200);
  io.IniFilename = nullptr;  // nothing written to the working folder
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  ImGui::NewFrame();
  for (const HudPicture picture : {HudPicture::Settings, HudPicture::Collection, HudPicture::Shop, HudPicture::Heal,
                                   HudPicture::Boost, HudPicture::DoubleCoins, HudPicture::Island, HudPicture::Coin}) {
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushClipRectFullScreen();
    HudIconPainter::Draw(list, picture, app::QuadFromRect(20, 20, 100, 100), {0, 0}, {1, 1}, engine::kWhite);
    const int id = static_cast<int>(picture);
    ASSERT_GT(list.VtxBuffer.Size, 30) << "picture " << id;
    for (const ImDrawVert& v : list.VtxBuffer) {
      EXPECT_GE(v.pos.x, 17.0f) << "picture " << id;
      EXPECT_LE(v.pos.x, 123.0f) << "picture " << id;
      EXPECT_GE(v.pos.y, 17.0f) << "picture " << id;
      EXPECT_LE(v.pos.y, 123.0f) << "picture " << id;
    }
  }
  ImGui::EndFrame();
  ImGui::DestroyContext(context);
  ImGui::SetCurrentContext(previous);
}

}  // namespace
