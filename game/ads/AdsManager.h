// The door to adverts: rewarded-video requests by placement and the flags the rest of the game reads.
#pragma once

#include <string>

#include "game/core/Singleton.h"

namespace critlets {

class AdsManager final : public Singleton<AdsManager> {
 public:
  static constexpr const char* TypeName = "AdsManager";
  // Registered at the first lookup, not at set-up.
  void Awake() override {}

  /// The device reports any internet reachability.
  [[nodiscard]] bool GetConnectionIsAvailable() const;
  /// An interstitial is loaded (the loading screen waits for one).
  [[nodiscard]] bool CheckAdsReady() const { return adsReady; }

  // TODO(#11): the ad client, placements and rewards.
  void ShowRewardedVideo(const std::string& placement, GameObject* placeScreen);
  void ShowDebugger();

  bool openedChest = false;  // an opened chest is being put away; counts as an open screen
  bool stopTimer = false;    // a full-screen advert is on screen
  // TODO(#11): the ad client reports whether an interstitial is loaded.
  bool adsReady = false;     // an interstitial is loaded
};

}  // namespace critlets
