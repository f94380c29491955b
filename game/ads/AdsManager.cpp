/*
 * Takes requests for rewarded videos, shows them after a short delay and turns a paid-out video
 * into its placement's reward. The ad client is shared by the whole run, while the manager belongs
 * to a scene: Awake makes or reuses the client, then Start builds the callback and applies the
 * stored settings. A request passes from ShowRewardedVideo through the delayed routine to the
 * client, which answers through rvCallback to GetReward and then Grant. The placement field links
 * the two halves, so it is read at show time and again at payout.
 */
#include "game/ads/AdsManager.h"

#include <array>
#include <utility>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/platform/Application.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/CritletManager.h"
#include "game/progression/CollectionMenu.h"
#include "game/shopisland/RideManager.h"
#include "game/shopisland/SkinCell.h"
#include "game/ui/UIManager.h"

namespace critlets {

namespace {

using Reward = void (*)(AdsManager&);

// Every rewarded placement of the game and what its paid-out video grants.
const std::array<std::pair<const char*, Reward>, 10> kRewards{{
    {"heal_widget", [](AdsManager&) { CritletManager::Instance().ResetCritlets(true); }},
    {"bonusX2_widget",
     [](AdsManager&) {
       GameManager::Instance().coinsX2 = true;
       UIManager::Instance().BonusX2TimerStart();
     }},
    {"boost_widget", [](AdsManager&) { UIManager::Instance().BoostMenu(); }},
    {"revive_losescreen", [](AdsManager&) { GameManager::Instance().Continue(); }},
    {"upgrade_monster", [](AdsManager&) { UIManager::Instance().CritletMenu(); }},
    {"evolve2_monster", [](AdsManager&) { UIManager::Instance().CritletMenu(); }},
    {"chest_popup",
     [](AdsManager&) {
       UIManager::Instance().ChestMenuActive(false);
       GameManager::Instance().SpawnChestCoins();
     }},
    {"slots_collection", [](AdsManager& ads) { ads.OpenCell(); }},
    {"skin",
     [](AdsManager& ads) {
       // The cell may have gone with its screen; then there is nobody to give the skin to.
       if (SkinCell* cell = ads.skinCell.Get()) cell->RVWatched();
     }},
    {"ride",
     [](AdsManager&) {
       // Without a ride manager in the scene's interface the reward is dropped.
       if (RideManager* ride = UIManager::Instance().rideManager.Get()) ride->StartRide();
     }},
}};

}  // namespace

void AdsManager::Declare(Fields<AdsManager>& f) {
  f.Add("_mediaxTemplate", &AdsManager::_mediaxTemplate);
  f.Add("debugClick", &AdsManager::debugClick);
  f.Handler("ShowDebugger", &AdsManager::ShowDebugger);
  f.Handler("NoAds", &AdsManager::NoAds);
}

void AdsManager::Awake() {
  if (mediax.Get()) return;  // later scenes use the run's client
  GameObject* client = Instantiate(_mediaxTemplate);
  if (!client) {
    Log::WarningOnce("ads-no-client", "GAME", "[AdsManager] " + GetName() + " has no _mediaxTemplate; no adverts");
    return;
  }
  Mediax* created = client->GetComponent<Mediax>();
  if (!created) {
    Log::WarningOnce("ads-no-mediax", "GAME", "[AdsManager] _mediaxTemplate has no Mediax; no adverts");
    // The object is useless without its component. As mediax stays empty, the next scene's manager
    // tries again, though the warning is logged once.
    Destroy(*client);
    return;
  }
  // The static reference must outlast the scene. Without this the client would go with its scene
  // and the next Awake would build another.
  DontDestroyOnLoad(*client);
  mediax = created;
}

void AdsManager::Start() {
  // The client may outlive this scene: the callback finds this manager or nobody.
  const Ref<AdsManager> self(this);
  rvCallback = [self](bool isShowed, bool isEarnedReward) {
    if (AdsManager* ads = self.Get()) ads->GetReward(isShowed, isEarnedReward);
  };
  // Exactly 1 switches adverts off; other stored values are ignored. Awake has already run, so an
  // available client can hide its banner.
  if (SettingsStore::Current().GetInt(keys::kNoAds) == 1) NoAds();
  if (const Mediax* client = mediax.Get()) stopTimer = client->FullScreenAdShown();
}

bool AdsManager::RVReady() const {
  const Mediax* client = mediax.Get();
  return client && client->IsRewardedVideoAvailable();
}

Mediax::VideoState AdsManager::VideoState() const {
  const Mediax* client = mediax.Get();
  return client ? client->RewardedVideoState() : Mediax::VideoState::NoFill;
}

bool AdsManager::CheckAdsReady() const {
  const Mediax* client = mediax.Get();
  return client && client->AdsReady();
}

bool AdsManager::GetConnectionIsAvailable() const { return Application::InternetReachable(); }

void AdsManager::ShowRewardedVideo(const std::string& _placement, GameObject* placeScreen) {
  // Written before the pending check on purpose: a "boost_widget" request followed 0.1 s later by
  // "ride" gives one show, for "ride".
  placement = _placement;
  if (enumerator.IsRunning()) return;  // the pending show goes ahead, for the new placement
  // The flag records whether a screen was given at all. After the wait an empty reference alone
  // could mean either no screen or one that has been destroyed, and only the second cancels the
  // show.
  enumerator = StartRoutine(ShowRewardedVideoCor(Ref<GameObject>(placeScreen), placeScreen != nullptr));
}

Routine AdsManager::ShowRewardedVideoCor(Ref<GameObject> placeScreen, bool screenGiven) {
  co_await Seconds(kShowDelay);
  // The wait is over, so IsShowPending reads false from here and a new request can start its own
  // routine.
  enumerator = {};
  // A screen closed, or removed, in the meantime: the player has moved on.
  const GameObject* screen = placeScreen.Get();
  if (screenGiven && !(screen && screen->ActiveInHierarchy())) co_return;
  Mediax* client = mediax.Get();
  if (!client || !placement) co_return;
  // Cleared before the show, so a callback that arrives during the call already counts for the new
  // video.
  videoPaid = false;
  client->ShowRewardedVideo(*placement, rvCallback, {});
}

void AdsManager::ShowSkinRV(SkinCell& cell) {
  skinCell = &cell;
  ShowRewardedVideo("skin", nullptr);
}

void AdsManager::GetReward(bool isShowed, bool isEarnedReward) {
  (void)isShowed;
  if (!isEarnedReward || !placement) return;
  // A service that repeats its payout still grants one reward per video.
  if (videoPaid) return;
  // Set before granting, so a payout repeated from inside the reward is refused too.
  videoPaid = true;
  Grant(*placement);
}

// Compares the text with the table's names in order and stops at the first match. A placement
// missing from the table grants nothing and logs nothing.
void AdsManager::Grant(const std::string& rewardPlacement) {
  for (const auto& [name, reward] : kRewards) {
    if (rewardPlacement == name) {
      reward(*this);
      return;
    }
  }
}

void AdsManager::NoAds() {
  // Set even when there is no client, since CheckNoAds reads this flag and not the banner.
  noAds = true;
  if (Mediax* client = mediax.Get()) client->HideBanner();
}

void AdsManager::OpenCell() {
  SettingsStore& settings = SettingsStore::Current();
  // One video opens one slot: with 3 open and 4 and 5 locked, slot 4 is stored and the loop
  // returns. With all three open nothing changes.
  for (int slot = kFirstExtraSlot; slot <= kLastExtraSlot; ++slot) {
    if (settings.GetInt(keys::CritletCell(slot)) != 0) continue;
    settings.SetInt(keys::CritletCell(slot), 1);
    // The screen's own object, even when hidden: a lookup would find no hidden screen and make one.
    if (CollectionMenu* collection = UIManager::Instance().collectionMenu.Get()) collection->Collection();
    return;
  }
}

void AdsManager::ShowDebugger() {
  ++debugClicked;
  if (debugClicked < debugClick) return;
  if (Mediax* client = mediax.Get()) client->ShowMediationDebugger();
}

}  // namespace critlets
