/*
 * Picks one of two sprites for an icon whenever its handler runs; between calls the icon keeps the
 * last sprite, even if the video state changes.
 */
#include "game/ads/CheckRV.h"

#include "engine/core/Fields.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"

namespace critlets {

void CheckRV::Declare(Fields<CheckRV>& f) {
  f.Add("inactive", &CheckRV::inactive);
  f.Add("active", &CheckRV::active);
  f.Add("image", &CheckRV::image);
  f.Handler("Check", &CheckRV::Check);
}

void CheckRV::Check() {
  Image* icon = image.Get();
  if (!icon) return;
  AdsManager& ads = AdsManager::Instance();
  icon->SetSprite(ads.GetConnectionIsAvailable() && ads.RVReady() ? active : inactive);
}

}  // namespace critlets
