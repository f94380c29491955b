// The progression test level with the shop: its screen with two tabs, the shop button with the gift
// badge, the daily-gifts panel (seven marks, day 7's Critlet picture), its tuning and the main camera.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ShopConfig.h"
#include "game/core/StoredKeys.h"
#include "game/rewards/DailyManager.h"
#include "game/shopisland/ShopManager.h"
#include "tests/game/progression/ProgressionScene.h"

namespace shop_test {

using namespace critlets;

inline constexpr int kGiftCritlet = 40;
// Index 0 is day 1. The seven amounts all differ, so a gift taken from the wrong day shows up as a
// wrong amount.
inline const std::vector<int> kGifts{100, 150, 200, 300, 400, 500, 1000};
// Kept in step with kGifts: index 2, after day 3, is the short wait of 8 and index 6, after day 7,
// the long one of 24.
inline const std::vector<float> kWaits{20, 20, 8, 20, 20, 20, 24};  // hours after each day

// Builds and wires the objects but does not start the context, so a test can still change settings
// and tuning. The raw pointers own nothing. Both managers hold the address of tuning, so the scene
// must not be copied or moved.
class ShopScene : public progression_test::ProgressionScene {
 public:
  explicit ShopScene(testing_support::GameTestContext& context) : ProgressionScene(context) {
    tuning.showFromLevel = 4;
    tuning.dailyGifts = kGifts;
    tuning.dailyCooldown = kWaits;
    GameObject& panel = ctx.Create("ScreenInfo");
    hud->screenInfo = &panel;
    // The coins begin under the HUD's panel, the parent they must return to when the shop closes.
    coins->GetTransform().SetParent(&panel.GetTransform(), false);
    GameObject& cameraObject = ctx.Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    camera = &cameraObject.AddComponent<Camera>();

    GameObject& holder = ctx.Create("Shop");
    shop = &holder.AddComponent<ShopManager>();
    daily = &holder.AddComponent<DailyManager>();
    screen = &ctx.Create("ShopScreen", &holder.GetTransform());
    // Hidden from the outset, so that Show is what opens it.
    screen->SetActive(false);
    shop->screen = screen;
    shop->dailyManager = daily;
    shop->shopConfig.asset = &tuning;
    shopButton = &ctx.Create("ShopButton");
    shop->shopButton = shopButton;
    // The three lists are filled together, so one index means the same tab in each of them.
    for (int tab = 0; tab < 2; ++tab) {
      const std::string n = std::to_string(tab);
      shop->inactiveTabs.emplace_back(&ctx.Create("Off" + n, &screen->GetTransform()));
      shop->activeTabs.emplace_back(&ctx.Create("On" + n, &screen->GetTransform()));
      shop->products.emplace_back(&ctx.Create("Panel" + n, &screen->GetTransform()));
    }
    hud->shopManager = shop;

    daily->shopConfig.asset = &tuning;
    daily->notification = &ctx.Create("Badge", &shopButton->GetTransform());
    daily->claimButton = &ctx.Create("Claim", &screen->GetTransform());
    daily->timerButton = &ctx.Create("Timer", &screen->GetTransform());
    daily->timerText = &ctx.Create("Time", &daily->timerButton->GetTransform()).AddComponent<Text>();
    // Indexes count from 0 and names from 1: points[0] is "Day1" and points[6] is "Day7".
    for (int day = 0; day < DailyManager::kDays; ++day) {
      daily->points.emplace_back(&ctx.Create("Day" + std::to_string(day + 1), &screen->GetTransform()).AddComponent<Image>());
    }
    daily->pointIcons = {SpriteId{"ahead"}, SpriteId{"ready"}, SpriteId{"claimed"}};
    daily->critletID = kGiftCritlet;
    daily->critlet.emplace_back(&ctx.Create("GiftCritlet", &screen->GetTransform()));
  }

  // Takes the index from 0, so day 7 is Mark(6), and returns the icon's id as readable text, such
  // as "ready".
  [[nodiscard]] std::string Mark(int day) const { return daily->points[static_cast<std::size_t>(day)]->sprite.id; }
  [[nodiscard]] std::vector<std::string> Marks() const {
    std::vector<std::string> marks;
    for (int day = 0; day < DailyManager::kDays; ++day) marks.push_back(Mark(day));
    return marks;
  }

  ShopConfig tuning;
  Camera* camera = nullptr;
  ShopManager* shop = nullptr;
  DailyManager* daily = nullptr;
  GameObject* screen = nullptr;
  GameObject* shopButton = nullptr;
};

}  // namespace shop_test
