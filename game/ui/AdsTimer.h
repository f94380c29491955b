// The countdowns behind the timed rewards: the doubled-coins bonus time and the treasure chest's
// cooldown. Both stand still while a full-screen advert is on screen.
#pragma once

#include "game/core/Singleton.h"

namespace critlets {

/// One timer serves the whole run: the first scene's is kept through scene loads, so a bonus that
/// was paid for and the chest cooldown carry into the next level (later scenes' copies remove
/// themselves). The bonus time left is stored at a pause or quit and comes back, less the real time
/// passed, at the resume or the next launch.
class AdsTimer final : public Singleton<AdsTimer> {
 public:
  static constexpr const char* TypeName = "AdsTimer";
  static void Declare(Fields<AdsTimer>& f);

  /// The first instance is kept through scene loads; a later scene's removes itself.
  void Awake() override;
  /// The first chest cooldown, and a bonus left over from the last run.
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  [[nodiscard]] float GetX2BonusTime() const { return bonusTime; }
  [[nodiscard]] float ChestTime() const { return chestTime; }

  /// Starts the bonus at AdsConfig.x2BonusTime; a bonus still running keeps its time.
  void StartX2BonusTimer();
  /// A new chest cooldown, drawn from [chestMinCooldown, chestMaxCooldown].
  void StartChestTimer();
  /// Stores the bonus time left ("X2Bonus") and the time of writing ("LastTime").
  void LastTime();
  /// The stored bonus time, less the real time passed since it was stored. The stored value is used
  /// up, so a later launch cannot hand out the same bonus time again.
  void GetLastX2BonusTime();

  float bonusTime = 0;    // seconds of doubled coins left; above 0 while the bonus runs
  float chestTime = 0;    // seconds until the next chest may appear
  int offlineSec = 0;     // whole seconds between the last pause and resume (kept for reference)
  bool chest = false;     // the chest cooldown is counting
  bool x2 = false;        // the bonus time is counting
};

}  // namespace critlets
