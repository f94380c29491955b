// The ad-break notice shown before an interstitial, with its coin gift.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class AdBreak final : public Component {
 public:
  static constexpr const char* TypeName = "AdBreak";
  static void Declare(Fields<AdBreak>& f);

  // TODO(#11): showing, the button and the gift.
  Ref<GameObject> screen;  // the ad-break panel
};

}  // namespace critlets
