#include "app/bot/RewardPlay.h"

#include "app/bot/ScreenReading.h"
#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BoostMenu.h"
#include "game/ads/VideoButton.h"
#include "game/rewards/ChestMenu.h"
#include "game/rewards/DailyManager.h"
#include "game/shopisland/CritletOffer.h"
#include "game/shopisland/ShopManager.h"
#include "game/ui/UIManager.h"

namespace app {

using namespace critlets;

namespace {
constexpr double kTakeOffer = 0.5;     // share of doubled-coins offers the bot takes
constexpr double kTakeBoost = 0.5;     // ... of boost offers
constexpr double kWatchChest = 0.75;   // ... of chests whose video it watches (it declines the rest)
constexpr int kVideoTries = 2;         // videos asked for on one popup before a person gives up
constexpr double kBoostPatience = 12;  // seconds the boost screen may stay after its video was asked for
constexpr int kSpareFactor = 2;        // a rare Critlet is bought with twice its price in hand
constexpr double kSettleInScene = 1;   // seconds into a scene before an offer is taken (the HUD's start-up
                                       // closes screens after half a second)

/// The pressable button under `root` that is (or is not) a video button.
Button* ButtonUnder(const std::vector<Button*>& pressable, const GameObject* root, bool video) {
  if (!root) return nullptr;
  for (Button* b : pressable) {
    if (!b->GetTransform().IsChildOf(root->GetTransform())) continue;
    if ((b->GetComponent<VideoButton>() != nullptr) == video) return b;
  }
  return nullptr;
}

/// The button on the object is one of the pressable buttons (asked of it alone, not of the list).
bool PressableOn(const GameObject* object) {
  Button* button = object ? object->GetComponent<Button>() : nullptr;
  return button && Pressable(*button);
}
}  // namespace

RewardPlay::RewardPlay(unsigned seed, Tapper tapper, Sayer sayer)
    : random(seed), tap(std::move(tapper)), say(std::move(sayer)) {}

bool RewardPlay::Draw(double chance) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < chance; }

void RewardPlay::Observe(double time) {
  now = time;
  const UIManager* hud = UIManager::Find();
  if (!hud) return;
  if (seenHud.Get() != hud) {
    seenHud = Ref<UIManager>(const_cast<UIManager*>(hud));
    sceneSince = now;
  }
  const bool offer = Shown(hud->x2BonusIcon.Get());
  if (offer && !offerShown) wantOffer = Draw(kTakeOffer);
  offerShown = offer;
  const bool countdown = Shown(hud->x2BonusTimer.Get());
  if (countdown && !countdownShown && offerAsked) {
    offerAsked = false;
    ++stats.bonusesTaken;
    say("the doubled coins run");
  }
  countdownShown = countdown;
  const bool boost = Shown(hud->boostIcon.Get());
  if (boost && !boostShown) wantBoost = Draw(kTakeBoost);
  boostShown = boost;
  const bool boostScreen = Shown(hud->boostMenu.Get());
  // The payout applies the boost and closes the screen; a decline clears the request first.
  if (!boostScreen && boostOpen && boostAsked) {
    ++stats.bonusesTaken;
    say("the boost paid out");
  }
  if (!boostScreen) boostAsked = false;
  boostOpen = boostScreen;
  const bool chest = Shown(hud->chestMenu.Get());
  if (chest && !chestOpen) {
    ++stats.chestsOpened;
    watchChest = Draw(kWatchChest);
    chestTries = 0;
    say(watchChest ? "a chest opened: its video for the coins" : "a chest opened: no thanks");
  }
  chestOpen = chest;
  const ShopManager* shop = hud->shopManager.Get();
  const bool open = shop && shop->IsShown();
  if (open && !shopOpen) lookedAtCritlets = false;
  shopOpen = open;
}

bool RewardPlay::AnswerScreens() {
  const UIManager* hud = UIManager::Find();
  if (!hud) return false;
  if (Shown(hud->chestMenu.Get())) return AnswerChest(PressableButtons());
  if (const BoostMenu* boost = hud->boostMenu.Get(); Shown(boost) && wantBoost) {
    if (!boostAsked) {
      if (Button* video = ButtonUnder(PressableButtons(), &boost->GetGameObject(), true); video && tap(*video, "take the boost")) {
        boostAsked = true;
        boostAskedAt = now;
      }
      return true;
    }
    // A video that never paid: a person gives up on it and says no thanks.
    if (now - boostAskedAt < kBoostPatience) return true;
    wantBoost = false;
    boostAsked = false;
    return false;
  }
  if (const ShopManager* shop = hud->shopManager.Get(); shop && shop->IsShown()) return AnswerShop();
  return false;
}

bool RewardPlay::AnswerChest(const std::vector<Button*>& pressable) {
  const ChestMenu* popup = UIManager::Find()->chestMenu.Get();
  GameObject* decline = popup->button.Get();
  if (watchChest && chestTries < kVideoTries) {
    if (Button* video = ButtonUnder(pressable, &popup->GetGameObject(), true); video && tap(*video, "watch the chest's video")) {
      ++chestTries;
      return true;
    }
  }
  // Declined by choice, after videos that never paid, or with no video to watch.
  if (PressableOn(decline) && (!watchChest || chestTries >= kVideoTries || !ButtonUnder(pressable, &popup->GetGameObject(), true))) {
    tap(*decline->GetComponent<Button>(), "decline the chest");
  }
  return true;
}

bool RewardPlay::AnswerShop() {
  const ShopManager* shop = UIManager::Find()->shopManager.Get();
  if (const DailyManager* daily = shop->dailyManager.Get(); daily && PressableOn(daily->claimButton.Get())) {
    if (tap(*daily->claimButton->GetComponent<Button>(), "claim the daily gift")) ++stats.giftsClaimed;
    return true;
  }
  // A look at the rare Critlets, bought only with coins to spare.
  if (!lookedAtCritlets && shop->inactiveTabs.size() > 1) {
    const GameObject* look = shop->inactiveTabs[1].Get();
    const Transform* tab = look ? look->GetTransform().GetParent() : nullptr;
    if (tab && PressableOn(&tab->GetGameObject())) {
      if (tap(*tab->GetGameObject().GetComponent<Button>(), "look at the rare Critlets")) lookedAtCritlets = true;
      return true;
    }
  }
  const int coins = UIManager::Find()->GetCoins();
  for (const CritletOffer* offer : FindObjectsOfType<CritletOffer>()) {
    if (offer->Owned() || coins < kSpareFactor * offer->price || !PressableOn(offer->buyButton.Get())) continue;
    tap(*offer->buyButton->GetComponent<Button>(), "buy the rare Critlet " + std::to_string(offer->critletID));
    return true;
  }
  return false;  // nothing more here: the bot's rule of closing screens closes the shop
}

bool RewardPlay::TakeOffers() {
  const UIManager* hud = UIManager::Find();
  if (!hud || now - sceneSince < kSettleInScene) return false;
  const ShopManager* shop = hud->shopManager.Get();
  const DailyManager* daily = shop ? shop->dailyManager.Get() : nullptr;
  if (daily && Shown(daily->notification.Get()) && PressableOn(shop->shopButton.Get())) {
    return tap(*shop->shopButton->GetComponent<Button>(), "a daily gift is ready");
  }
  if (wantOffer && PressableOn(hud->x2BonusIcon.Get())) {
    if (!tap(*hud->x2BonusIcon->GetComponent<Button>(), "take the doubled coins")) return false;
    wantOffer = false;
    offerAsked = true;
    return true;
  }
  if (wantBoost && PressableOn(hud->boostIcon.Get())) {
    return tap(*hud->boostIcon->GetComponent<Button>(), "look at the boost");
  }
  return false;
}

}  // namespace app
