// Turns game moments into analytics events: level attempts, stages, adverts, the league and logs.
#pragma once

#include <string>

#include "engine/core/Log.h"
#include "game/core/Singleton.h"

namespace critlets {

/// Measures play time per level attempt and per stage (island), reports an attempt that a pause
/// or quit left open on the next start, and remembers an advert that was on screen at a close.
class StatlogEvents final : public Singleton<StatlogEvents> {
 public:
  static constexpr const char* TypeName = "StatlogEvents";

  /// Reports what a previous run left open: an interrupted attempt, an advert on screen.
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  [[nodiscard]] std::string LevelName(int levelNumber) const;
  [[nodiscard]] static std::string StageName(int stageNumber);

  void StartLevel(int levelNumber);
  void FinishLevel(int levelNumber, const std::string& result, int levelProgress);
  /// An opened island closes the attempt as won and opens one on the next stage.
  void UnlockIsland(int opened);
  void StartStage(int stageNumber);
  void FinishStage(int stageNumber, const std::string& result);
  void VideoAdsAvailable(const std::string& adType, const std::string& placement, const std::string& result, bool conection);
  void VideoAdsStarted(const std::string& adType, const std::string& placement, const std::string& result, bool conection);
  void VideoAdsWatch(const std::string& adType, const std::string& placement, const std::string& result, bool conection);
  void ReachRating(int index);
  void RateUsEvent(int stars);
  void Logs(const std::string& logString, const std::string& stackTrace, LogType logType);
  void UpgradeLevel();

  float time = 0;          // seconds of the current level attempt
  float stageTime = 0;     // seconds of the current stage
  int islandNumber = 0;    // current stage; 1 when nothing is stored
  int levelLoop = 0;       // passes through the level scenes that the level belongs to

 private:
  [[nodiscard]] static int LevelLoop(int levelNumber);
  void StoreClosed(bool closed);
};

}  // namespace critlets
