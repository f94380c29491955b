/*
 * Offers a rewarded video or a loss of coins: StartReviveScreen hides the decline button and
 * starts the wait, and Update reveals the button once, then idles until the next opening.
 */
#include "game/ads/ReviveScreen.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/AdsConfig.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace critlets {

void ReviveScreen::Declare(Fields<ReviveScreen>& f) {
  f.Add("coinsText", &ReviveScreen::coinsText);
  f.Add("button", &ReviveScreen::button);
  f.Handler("ReviveButton", &ReviveScreen::ReviveButton);
  f.Handler("LoseCoins", &ReviveScreen::LoseCoins);
}

int ReviveScreen::LostCoins() {
  // The cast drops the fraction: a coinsLostPercent of 0.25 with 370 coins gives 92.5, so 92.
  return static_cast<int>(AdsConfig::Instance().coinsLostPercent * static_cast<float>(UIManager::Instance().GetCoins()));
}

void ReviveScreen::StartReviveScreen() {
  if (Text* label = coinsText.Get()) label->SetText(std::to_string(LostCoins()) + " Coins?");
  if (GameObject* decline = button.Get()) decline->SetActive(false);
  waitLoseIt = true;
  timer = 0;
}

void ReviveScreen::Update() {
  if (!waitLoseIt) return;
  timer += Time::DeltaTime();
  // With no video to watch the restart is the only way on: it is offered at once.
  const bool videoReady = AdsManager::Instance().VideoState() == Mediax::VideoState::Ready;
  // Waiting goes on only while both hold, so losing the video midway reveals the button early. It
  // then stays, even if a video becomes ready again.
  if (timer < AdsConfig::Instance().loseItTimer && videoReady) return;
  waitLoseIt = false;
  if (GameObject* decline = button.Get()) decline->SetActive(true);
}

void ReviveScreen::ReviveButton() { AdsManager::Instance().ShowRewardedVideo("revive_losescreen", &GetGameObject()); }

void ReviveScreen::LoseCoins() {
  UIManager::Instance().ReviveScreenActive(false);
  GameManager::Instance().LoseRes();
}

}  // namespace critlets
