// The ad-break notice shown before an interstitial, with its coin gift.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Text;
}

namespace critlets {

class AdBreak final : public Component {
 public:
  static constexpr const char* TypeName = "AdBreak";
  static void Declare(Fields<AdBreak>& f);

  /// Shows the gift's size; the gift button waits.
  void Start() override;

  /// Shows the panel (the ad client, a second before its interstitial).
  void Show();
  /// Handler: the gift button shows and the panel closes itself a second later.
  void ShowButton();
  /// Handler: closes a shown panel and pays the gift.
  void Hide();
  Routine AutoHide();

  Ref<GameObject> screen;  // the ad-break panel
  Ref<GameObject> button;  // the gift button
  Ref<Text> text;          // "+50"
};

}  // namespace critlets
