/*
 * Runs a star prompt from its showing to its answer. OnEnable resets it to the stars; a pressed
 * star starts Wait, which after a delay stores the answer, reports the rating and opens the store
 * page or shows the thanks. UIManager::RateUsCheck reads the stored flag before it offers the
 * prompt.
 */
#include "game/ui/RateUs.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/ui/UIManager.h"
#include "services/Services.h"

namespace critlets {

void RateUs::Declare(Fields<RateUs>& f) {
  f.Add("parts", &RateUs::parts);
  f.Add("stars", &RateUs::stars);
  f.Add("activeIcon", &RateUs::activeIcon);
  f.Add("nonActiveIcon", &RateUs::nonActiveIcon);
  f.Handler("ActivateStars", &RateUs::ActivateStars);
  f.Handler("SendFeedback", &RateUs::SendFeedback);
  f.Handler("Hide", &RateUs::Hide);
  f.Handler("HideWithNoRate", &RateUs::HideWithNoRate);
  f.Handler("Close", &RateUs::Close);
}

void RateUs::OnEnable() {
  rating = 0;
  ShowPart(0);
  for (const Ref<Image>& star : stars) {
    if (Image* image = star.Get()) image->SetSprite(nonActiveIcon);
  }
}

void RateUs::OnDisable() {
  // A scene torn down has no store of its own any more; a quit was stored already.
  if (!GetGameObject().IsDestroyed()) StoreAnswered();
}

void RateUs::OnApplicationQuit() {
  // Quitting counts as an answer only if the prompt was on screen; otherwise it can still be
  // offered later.
  if (GetGameObject().ActiveInHierarchy()) StoreAnswered();
}

void RateUs::ActivateStars(int index) {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (Image* image = stars[i].Get()) image->SetSprite(static_cast<int>(i) <= index ? activeIcon : nonActiveIcon);
  }
  // Without this stop both waits would run out and two ratings would be reported.
  StopRoutine(waiting);
  waiting = StartRoutine(Wait(index));
}

Routine RateUs::Wait(int index) {
  co_await Seconds(Config::Instance().rateUsWait);
  // Stored before the store page opens, so the answer is kept even if the player does not come
  // back.
  StoreAnswered();
  rating = index + 1;
  if (StatlogEvents* statlog = GameManager::Instance().statlogEvents.Get()) statlog->RateUsEvent(rating);
  // The index counts from 0: index 3 is four stars and opens the store, index 2 is three stars and
  // leads to the thanks.
  if (index >= kStoreFrom) {
    SendFeedback();
    Hide();
  } else {
    ShowPart(1);
  }
}

void RateUs::SendFeedback() {
  const std::optional<std::string> page = services::Services::Keys().StorePageAddress();
  if (!page) {
    Log::WarningOnce("rate-us-store", "GAME",
                     "[RateUs] no store page to open: CRITLETS_STORE_ID is not the game's numeric store identifier");
    return;
  }
  Application::OpenURL(*page);
}

void RateUs::Hide() {
  StoreAnswered();
  GetGameObject().SetActive(false);
  if (UIManager* hud = UIManager::Find()) hud->UpdatePlayerHold();
}

void RateUs::HideWithNoRate() {
  if (StatlogEvents* statlog = GameManager::Instance().statlogEvents.Get()) statlog->RateUsEvent(0);
  Hide();
}

void RateUs::Close() {
  // The rating stays 0 until Wait has run its delay, so closing before that reports no rating.
  if (rating > 0) {
    Hide();
  } else {
    HideWithNoRate();
  }
}

void RateUs::ShowPart(int part) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (GameObject* shown = parts[i].Get()) shown->SetActive(static_cast<int>(i) == part);
  }
}

void RateUs::StoreAnswered() {
  SettingsStore& settings = SettingsStore::Current();
  // Hide and OnDisable can both arrive here for one closing; the test spares the second write.
  if (settings.GetInt(keys::kRateUs) != 1) settings.SetInt(keys::kRateUs, 1);
}

}  // namespace critlets
