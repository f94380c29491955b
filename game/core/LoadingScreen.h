// The start scene's loading screen: a progress bar that runs for the configured time (cut short
// once an advert is ready), then hands over to the stored level scene, or, before the first
// species is owned, steps aside so the start scene can be played.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace critlets {

class LoadingScreen final : public Component {
 public:
  static constexpr const char* TypeName = "LoadingScreen";
  static constexpr float kClosingSeconds = 1.0f;  // the bar closes towards full over this time
  static void Declare(Fields<LoadingScreen>& f);

  /// Shows progress when loading is on; otherwise hands over at once.
  void Start() override;
  void Update() override;

  /// Hand over: to the stored level scene once species 0 is owned, else back to the start scene.
  void NextLevel();
  /// The interface layer stays hidden while the progress shows.
  void CheckShop();

  Ref<Image> loadingFill;  // progress bar, fill 0..1
  Ref<Text> perText;       // progress in percent
  Ref<GameObject> canvas;  // interface layer: hidden during progress, shown after for the shop's award
  float timer = 0;         // seconds, advanced every frame

 private:
  Routine Progress();
  void ShowFill(float fill);
};

}  // namespace critlets
