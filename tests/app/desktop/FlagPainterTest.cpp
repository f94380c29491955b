#include "app/desktop/FlagPainter.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <set>
#include <tuple>

namespace {

using app::FlagPainter;

TEST(FlagPainterTest, OnlyFlagIdsInRangeAreFlags) {
  EXPECT_EQ(FlagPainter::FlagNumber("flag/0"), 0);
  EXPECT_EQ(FlagPainter::FlagNumber("flag/23"), 23);
  for (const char* id : {"flag/24", "flag/", "flag/-1", "flag/7a", "flags/3", "ui/flag/3", "critlet/Sparkit", ""}) {
    EXPECT_FALSE(FlagPainter::FlagNumber(id).has_value()) << id;
  }
}

TEST(FlagPainterTest, NoTwoFlagsShareTheirFieldAndColours) {
  std::set<std::tuple<app::FlagField, uint32_t, uint32_t, uint32_t>> seen;
  for (int n = 0; n < FlagPainter::kFlags; ++n) {
    const app::FlagDesign d = FlagPainter::Design(n);
    EXPECT_TRUE(seen.insert({d.field, d.colours[0], d.colours[1], d.colours[2]}).second) << "flag " << n;
  }
}

TEST(FlagPainterTest, EveryFlagPaintsItsFieldInTheGivenPart) {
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
  for (int n = 0; n < FlagPainter::kFlags; ++n) {
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushClipRectFullScreen();
    FlagPainter::Draw(list, n, app::QuadFromRect(20, 20, 120, 80), {0, 0}, {1, 1}, engine::kWhite);
    ASSERT_GT(list.VtxBuffer.Size, 0) << "flag " << n;
    for (const ImDrawVert& v : list.VtxBuffer) {
      EXPECT_GE(v.pos.x, 18.0f) << "flag " << n;
      EXPECT_LE(v.pos.x, 142.0f) << "flag " << n;
      EXPECT_GE(v.pos.y, 18.0f) << "flag " << n;
      EXPECT_LE(v.pos.y, 102.0f) << "flag " << n;
    }
  }
  ImGui::EndFrame();
  ImGui::DestroyContext(context);
  ImGui::SetCurrentContext(previous);
}

}  // namespace
