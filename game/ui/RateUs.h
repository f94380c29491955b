// The rate-us prompt: one to five stars once, in one chosen scene. Four or five stars open the game's
// store page; fewer show a thank-you. However the prompt goes, it never comes back.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
}

namespace critlets {

class RateUs final : public Component {
 public:
  static constexpr const char* TypeName = "RateUs";
  static void Declare(Fields<RateUs>& f);

  static constexpr int kStoreFrom = 3;  // star index from which the store page opens (four stars)

  /// Each showing starts on the stars, none lit.
  void OnEnable() override;
  /// Every way out counts as answered: the prompt is not offered again.
  void OnDisable() override;
  /// Quitting the game under the prompt is a way out too.
  void OnApplicationQuit() override;

  /// Stars acted on (1 to 5), 0 before.
  [[nodiscard]] int Rating() const { return rating; }

  /// Handler of star `index` (0 to 4): lights stars 0..index and acts on the rating after the wait;
  /// another star during the wait takes its place.
  void ActivateStars(int index);
  Routine Wait(int index);
  /// Opens the game's page in the platform's store, when the build has a valid store identifier.
  void SendFeedback();
  /// Closes the prompt for good.
  void Hide();
  /// Reports that no rating was given, then closes.
  void HideWithNoRate();
  /// Handler of the close buttons: without a rating yet it reports none; after one, it just closes.
  void Close();

  std::vector<Ref<GameObject>> parts;  // 0: the stars; 1: the thanks after a low rating
  std::vector<Ref<Image>> stars;       // one to five, in order
  SpriteId activeIcon;                 // a lit star
  SpriteId nonActiveIcon;              // an unlit star

 private:
  void ShowPart(int part);
  static void StoreAnswered();

  RoutineHandle waiting;  // the wait after a star, while it runs
  int rating = 0;
};

}  // namespace critlets
