// The door to adverts: rewarded-video requests by placement, the reward of each placement, and the
// two flags the rest of the game reads (no adverts; a full-screen advert on screen).
#pragma once

#include <optional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Ref.h"
#include "game/ads/Mediax.h"
#include "game/core/Singleton.h"

namespace critlets {

class SkinCell;

class AdsManager final : public Singleton<AdsManager> {
 public:
  static constexpr const char* TypeName = "AdsManager";
  static void Declare(Fields<AdsManager>& f);

  static constexpr float kShowDelay = 0.2f;  // seconds between a request and the show
  static constexpr int kFirstExtraSlot = 3;  // team slots 3 to 5 are opened by videos
  static constexpr int kLastExtraSlot = 5;

  /// Creates the run's one ad client when there is none yet. Replaces the singleton registration:
  /// the first lookup registers it.
  void Awake() override;
  /// Rewarded shows call back into GetReward; stored "NoAds" switches adverts off; an advert still on
  /// screen from the scene before keeps the field paused.
  void Start() override;

  /// The run's ad client; null when no scene has made one.
  [[nodiscard]] static Mediax* GetMediax() { return mediax.Get(); }
  [[nodiscard]] bool RVReady() const;
  /// Whether a rewarded video can be shown now, or why not (no client reads as no fill).
  [[nodiscard]] Mediax::VideoState VideoState() const;
  /// An interstitial is loaded (the loading screen waits for one).
  [[nodiscard]] bool CheckAdsReady() const;
  /// The device reports any internet reachability.
  [[nodiscard]] bool GetConnectionIsAvailable() const;
  [[nodiscard]] bool StopTimer() const { return stopTimer; }
  [[nodiscard]] bool CheckNoAds() const { return noAds || stopTimer; }
  /// A request waits for its show.
  [[nodiscard]] bool IsShowPending() const { return enumerator.IsRunning(); }

  /// Asks for a rewarded video; 0.2 s later it shows, unless `placeScreen` was closed meanwhile.
  /// A request while one is pending only changes the placement.
  void ShowRewardedVideo(const std::string& _placement, GameObject* placeScreen);
  void ShowSkinRV(SkinCell& cell);
  /// The rewarded-show callback: a paid-out video grants its placement's reward, once.
  void GetReward(bool isShowed, bool isEarnedReward);
  /// Interstitials and the banner go off for the rest of the scene.
  void NoAds();
  /// Opens the next locked team slot among 3, 4 and 5.
  void OpenCell();
  /// Counts a tap; from the `debugClick`-th on, opens the ad service's debugger.
  void ShowDebugger();
  void TimerActive(bool active) { stopTimer = active; }

  Template _mediaxTemplate;             // the ad client to create
  static inline Ref<Mediax> mediax;     // the run's one ad client, kept through scene loads
  bool openedChest = false;             // an opened chest is being put away; counts as an open screen
  Mediax::RvCallback rvCallback;        // handed to every rewarded show; calls GetReward
  std::optional<std::string> placement; // placement of the latest request; none before any
  int debugClick = 5;                   // taps that open the debugger
  int debugClicked = 0;                 // taps so far
  bool noAds = false;                   // interstitials and the banner are off
  bool stopTimer = false;               // a full-screen advert is on screen
  RoutineHandle enumerator;             // the pending show, if any
  Ref<SkinCell> skinCell;               // waits for the "skin" reward

 private:
  Routine ShowRewardedVideoCor(Ref<GameObject> placeScreen, bool screenGiven);
  void Grant(const std::string& rewardPlacement);

  bool videoPaid = false;               // the current video has granted its reward
};

}  // namespace critlets
