#include "game/ads/AdsManager.h"

#include "engine/platform/Application.h"

namespace critlets {

bool AdsManager::GetConnectionIsAvailable() const { return Application::InternetReachable(); }

void AdsManager::ShowRewardedVideo(const std::string& placement, GameObject* placeScreen) {
  (void)placement;
  (void)placeScreen;
}

void AdsManager::ShowDebugger() {}

}  // namespace critlets
