#include "game/core/LoadingScreen.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/Config.h"
#include "game/core/LevelScenes.h"
#include "game/core/StoredKeys.h"
#include "game/shopisland/ShopManager.h"
#include "game/ui/UIManager.h"

namespace critlets {

void LoadingScreen::Declare(Fields<LoadingScreen>& f) {
  f.Add("loadingFill", &LoadingScreen::loadingFill);
  f.Add("perText", &LoadingScreen::perText);
  f.Add("canvas", &LoadingScreen::canvas);
}

void LoadingScreen::Start() {
  // Nobody walks under the cover (into the start scene's portal, say) before it steps aside.
  UIManager::Instance().HoldPlayer(*this);
  if (Config::Instance().loadingActive) {
    StartRoutine(Progress());
  } else {
    NextLevel();
  }
}

void LoadingScreen::Update() { timer += Time::DeltaTime(); }

Routine LoadingScreen::Progress() {
  const Config& config = Config::Instance();
  const float minDuration = config.loadingMinDuration;
  const float maxDuration = config.loadingMaxDuration;
  timer = 0;
  float fill = 0;
  if (AdsManager::Instance().GetConnectionIsAvailable()) {
    // Up to the nominal time, but no longer than the cut-off, waiting for an advert to be ready;
    // the bar only runs towards D / (D + 2) here and closes the rest afterwards.
    while (!AdsManager::Instance().CheckAdsReady() && timer < minDuration) {
      fill = timer / (minDuration + 2);
      ShowFill(fill);
      CheckShop();
      if (timer > maxDuration) break;
      co_await NextFrame();
    }
    if (fill < 1) {
      timer = 0;
      while (timer < kClosingSeconds) {
        fill = math::Lerp(fill, 1, timer);
        ShowFill(fill);
        co_await NextFrame();
      }
    }
  } else {
    while (timer < minDuration) {
      fill = timer / minDuration;
      ShowFill(fill);
      CheckShop();
      co_await NextFrame();
    }
  }
  NextLevel();
}

void LoadingScreen::ShowFill(float fill) {
  if (Image* bar = loadingFill.Get()) bar->fillAmount = fill;
  if (Text* label = perText.Get()) label->SetText(std::to_string(static_cast<int>(fill * 100)) + "%");
}

void LoadingScreen::CheckShop() {
  if (GameObject* layer = canvas.Get(); layer && layer->ActiveSelf()) layer->SetActive(false);
}

void LoadingScreen::NextLevel() {
  if (SettingsStore::Current().GetInt(keys::CritletOpen(0)) != 0 && LevelScenes::LoadStoredScene()) return;
  // A first start, or one after the first catch but before its portal: the start scene is played,
  // and the shop's award of queued Critlets needs the layer.
  GetGameObject().SetActive(false);
  UIManager* ui = UIManager::Find();
  if (ui) ui->ReleasePlayer(*this);
  const ShopManager* shop = ui ? ui->shopManager.Get() : nullptr;
  if (GameObject* layer = canvas.Get(); layer && shop && shop->BuyCritlets()) layer->SetActive(true);
}

}  // namespace critlets
