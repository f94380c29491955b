// A button that plays a rewarded video. While no video can be shown (offline, no fill, still
// loading) it is greyed out, does nothing when pressed and says why, so a press is never lost.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/ads/Mediax.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Button;
class Graphic;
class Text;
}  // namespace engine

namespace critlets {

class VideoButton final : public Component {
 public:
  static constexpr const char* TypeName = "VideoButton";
  static void Declare(Fields<VideoButton>& f);

  void OnEnable() override;
  void Update() override;

  /// The short line shown under a video button that cannot play; empty when it can.
  [[nodiscard]] static const char* Reason(Mediax::VideoState state);
  [[nodiscard]] bool IsAvailable() const { return available; }

  /// Follows the ad client: interactable and in its own colour only while a video is ready.
  void Refresh();

  Ref<Button> button;                         // the video button; the one on this object when unset
  Ref<Graphic> look;                          // greyed while no video can be shown; the button's image when unset
  Ref<Text> reason;                           // why no video can be shown; hidden while one can
  Color unavailableColor{0.77f, 0.79f, 0.83f, 1.0f};  // a light grey, apart from the darker decline buttons

 private:
  void Resolve();

  bool resolved = false;       // button, look and the look's own colour are known
  Color readyColor = kWhite;   // the look's colour from the content
  bool available = true;       // a video could be shown at the last refresh
};

}  // namespace critlets
