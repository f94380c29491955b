// The daily gifts of the shop screen: seven days of gifts, each claimable once the wait after the
// day before has run out, across quits too.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace critlets {

class ShopConfig;

/// Lives on an object that stays active all scene long, so the wait counts down (and the badge on
/// the shop button shows) while the shop is closed. The wait is stored with the time of writing
/// whenever the screens close, the game pauses or quits, and comes back less the real time passed.
class DailyManager final : public Component {
 public:
  static constexpr const char* TypeName = "DailyManager";
  static void Declare(Fields<DailyManager>& f);

  static constexpr int kDays = 7;
  static constexpr int kSecondsPerHour = 3600;
  enum Mark { Ahead = 0, Ready = 1, Claimed = 2 };  // the pictures of a day's mark

  void OnEnable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  /// The gift of the day can be claimed now.
  [[nodiscard]] bool GiftReady() const { return giftTime <= 0; }
  /// The gift day claimed next, 0 to 6.
  [[nodiscard]] static int Day();

  /// The shop opened: the wait is read back.
  void Show();
  /// The screens closed: the wait is stored.
  void Hide();
  /// Handler of the claim button: the day's coins (or on day 7 its Critlet, until owned) and the wait
  /// for the next day. Does nothing while the wait runs.
  void Claim();
  /// Stores the wait ("Gift Time") and the time of writing ("LastTime").
  void LastTime();
  /// Reads the wait back, less the real time passed, and shows what fits it.
  void GetLastTime();
  /// The claim button and the badge while a gift is ready, the countdown while waiting; the marks.
  void CheckTime();
  /// The countdown as hours, minutes and seconds.
  void TimerText();
  /// Paints the seven day marks; day 7 shows its Critlet until the player owns it.
  void Points();

  Ref<GameObject> notification;           // the badge: a gift is ready
  Ref<GameObject> claimButton;            // shown while a gift is ready
  Ref<GameObject> timerButton;            // the countdown, shown while waiting
  Ref<Text> timerText;                    // the countdown's text
  AssetRef<ShopConfig> shopConfig;        // dailyGifts and dailyCooldown
  std::vector<Ref<Image>> points;         // one mark per day, day 1 first; the last is day 7's coin mark
  std::vector<SpriteId> pointIcons;       // Ahead, Ready and Claimed
  int critletID = 0;                      // species of day 7's gift
  std::vector<Ref<GameObject>> critlet;   // the pictures of that species on day 7
  float giftTime = 0;                     // seconds until the next gift; 0 or less: claimable

 private:
  void SetMark(int day, Mark mark);
  [[nodiscard]] bool CritletOwned() const;
};

}  // namespace critlets
