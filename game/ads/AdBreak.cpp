/*
 * Runs the ad-break panel from notice to coin gift. Start writes the amount and hides the button,
 * Show opens the panel, and ShowButton reveals the gift and starts a one-second routine that ends
 * in Hide. Hide may come from its handler or from that routine, and the panel's active state
 * decides which call pays.
 */
#include "game/ads/AdBreak.h"

#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/core/AdsConfig.h"
#include "game/core/GameManager.h"

namespace critlets {

namespace {
constexpr float kAutoHideSeconds = 1.0f;
}

void AdBreak::Declare(Fields<AdBreak>& f) {
  f.Add("screen", &AdBreak::screen);
  f.Add("button", &AdBreak::button);
  f.Add("text", &AdBreak::text);
  f.Handler("Show", &AdBreak::Show);
  f.Handler("ShowButton", &AdBreak::ShowButton);
  f.Handler("Hide", &AdBreak::Hide);
}

void AdBreak::Start() {
  if (Text* label = text.Get()) label->SetText(std::string("+").append(std::to_string(AdsConfig::Instance().breakReward)));
  if (GameObject* gift = button.Get()) gift->SetActive(false);
}

void AdBreak::Show() {
  if (GameObject* panel = screen.Get()) panel->SetActive(true);
}

void AdBreak::ShowButton() {
  if (GameObject* gift = button.Get()) gift->SetActive(true);
  StartRoutine(AutoHide());
}

Routine AdBreak::AutoHide() {
  co_await Seconds(kAutoHideSeconds);
  Hide();
}

void AdBreak::Hide() {
  GameObject* panel = screen.Get();
  // A panel already closed pays nothing: the gift comes once per break.
  if (!panel || !panel->ActiveInHierarchy()) return;
  // Closed before the coins are spawned, so a later Hide from the timer stops at the check above.
  panel->SetActive(false);
  if (GameObject* gift = button.Get()) gift->SetActive(false);
  GameManager::Instance().SpawnCoinsForInter();
}

}  // namespace critlets
