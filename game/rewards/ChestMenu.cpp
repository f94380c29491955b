/*
 * Shows what the chest pays and offers a video or a decline. StartChestMenu has to run at each
 * opening, because it reads the amount afresh and restarts the wait that brings the decline button
 * back.
 */
#include "game/rewards/ChestMenu.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/AdsConfig.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace critlets {

void ChestMenu::Declare(Fields<ChestMenu>& f) {
  f.Add("coinsText", &ChestMenu::coinsText);
  f.Add("button", &ChestMenu::button);
  f.Handler("GetCoinsButton", &ChestMenu::GetCoinsButton);
  f.Handler("LoseCoins", &ChestMenu::LoseCoins);
}

void ChestMenu::StartChestMenu() {
  coins = GameManager::Instance().GetChestCoins();
  if (Text* label = coinsText.Get()) label->SetText("+" + std::to_string(coins) + " Coins");
  // A wait left from an earlier opening would otherwise run on and show the decline button too
  // soon.
  StopRoutine(noButton);
  noButton = StartRoutine(NoButtonCor());
}

Routine ChestMenu::NoButtonCor() {
  if (GameObject* decline = button.Get()) decline->SetActive(false);
  const float wait = AdsConfig::Instance().loseItTimer;
  // The video state is checked every frame, so losing the video midway ends the wait early. A
  // `loseItTimer` of 0 skips the loop and shows the button at once.
  for (float waited = 0; waited < wait; waited += Time::DeltaTime()) {
    // With no video to watch the decline is the only way on.
    if (AdsManager::Instance().VideoState() != Mediax::VideoState::Ready) break;
    co_await NextFrame();
  }
  if (GameObject* decline = button.Get()) decline->SetActive(true);
}

void ChestMenu::GetCoinsButton() { AdsManager::Instance().ShowRewardedVideo(kPlacement, &GetGameObject()); }

void ChestMenu::LoseCoins() {
  UIManager::Instance().ChestMenuActive(false);
  GameManager::Instance().HideChest();
}

}  // namespace critlets
