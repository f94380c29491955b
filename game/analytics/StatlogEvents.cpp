/*
 * Turns calls from the game into analytics events, while the running counts live in the settings
 * store. A start raises its stored count and the finish reads it back, so both events of one
 * attempt carry the same number. Update adds up two clocks, which the finish events read and the
 * start calls reset. A pause or quit writes the open attempt to the store, and Start reports it in
 * the next run. Adverts work alike: a flag is raised when one starts and lowered when its result
 * is reported.
 */
#include "game/analytics/StatlogEvents.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "services/Services.h"

namespace critlets {

using services::AnalyticsParams;

namespace {

SettingsStore& Settings() { return SettingsStore::Current(); }
void Send(const std::string& name, const AnalyticsParams& params) { services::Services::Events().ReportEvent(name, params); }

int CurrentLevel() {
  const GameManager* game = GameManager::Find();
  return game ? game->level : 0;
}

}  // namespace

// The whole quotient counts finished passes and the 1 makes them start at one: with 10 scenes
// level 9 gives 1, level 10 gives 2 and level 25 gives 3. No scenes gives 1 instead of a division
// by zero.
int StatlogEvents::LevelLoop(int levelNumber) {
  const int scenes = SceneManager::SceneCount();
  return scenes > 0 ? levelNumber / scenes + 1 : 1;
}

std::string StatlogEvents::LevelName(int levelNumber) const {
  return "level" + std::to_string(levelNumber) + "_" + std::to_string(islandNumber);
}

// The "0" is always there: stage 12 is "012_island".
std::string StatlogEvents::StageName(int stageNumber) { return "0" + std::to_string(stageNumber) + "_island"; }

void StatlogEvents::Start() {
  SettingsStore& settings = Settings();
  // Loaded first, because FinishLevel below puts islandNumber into the level name and the stage
  // event.
  islandNumber = settings.GetInt(keys::kIslandNumber);
  if (islandNumber == 0) islandNumber = 1;
  if (settings.GetInt(keys::kClosed) == 1) {
    // The flag goes down before the report, so one interrupted attempt isn't reported twice. Both
    // clocks are then refilled from the store, since FinishLevel and FinishStage take their times
    // from the members.
    settings.SetInt(keys::kClosed, 0);
    const int closedLevel = settings.GetInt(keys::kClosedLevel);
    levelLoop = LevelLoop(closedLevel);
    time = static_cast<float>(settings.GetInt(keys::kClosedTime));
    stageTime = static_cast<float>(settings.GetInt(keys::kClosedStageTime));
    FinishLevel(closedLevel, "game_closed", settings.GetInt(keys::kClosedProgress));
  }
  if (settings.GetInt(keys::kActiveAd) == 1) {
    VideoAdsWatch(settings.GetString(keys::kActiveAdType), settings.GetString(keys::kActiveAdPlacement), "canceled",
                  settings.GetInt(keys::kActiveAdConnection) == 1);
    settings.SetInt(keys::kActiveAd, 0);
  }
}

void StatlogEvents::Update() {
  time += Time::DeltaTime();
  stageTime += Time::DeltaTime();
}

// Outside a started level nothing is written and earlier values stay. Coming back from a pause
// calls this with false, and the lowered flag keeps Start from reporting an attempt that went on.
// Seconds lose their fraction: 61.9 is stored as 61.
void StatlogEvents::StoreClosed(bool closed) {
  const GameManager* game = GameManager::Find();
  if (!game || !game->isLevelStarted) return;
  SettingsStore& settings = Settings();
  settings.SetInt(keys::kClosed, closed ? 1 : 0);
  settings.SetInt(keys::kClosedLevel, game->level);
  settings.SetInt(keys::kClosedTime, static_cast<int>(time));
  settings.SetInt(keys::kClosedStageTime, static_cast<int>(stageTime));
  settings.SetInt(keys::kClosedProgress, game->GetProgress());
}

void StatlogEvents::OnApplicationPause(bool paused) {
  StoreClosed(paused);
  if (paused) services::Services::Events().SendNow();
}

void StatlogEvents::OnApplicationQuit() { StoreClosed(true); }

void StatlogEvents::StartLevel(int levelNumber) {
  time = 0;
  // With 4 stored, level_start sends 5 and 5 is then stored, which is the number FinishLevel sends
  // for this attempt.
  const int count = Settings().GetInt(keys::kLevelCount);
  levelLoop = LevelLoop(levelNumber);
  Send("level_start", {{"level_number", levelNumber},
                       {"level_count", count + 1},
                       {"level_name", LevelName(levelNumber)},
                       {"level_loop", levelLoop}});
  Settings().SetInt(keys::kLevelCount, count + 1);
  StartStage(islandNumber);
}

void StatlogEvents::FinishLevel(int levelNumber, const std::string& result, int levelProgress) {
  const int count = Settings().GetInt(keys::kLevelCount);
  const GameManager* game = GameManager::Find();
  const int continues = game ? game->GetAllContinue() : 0;  // read before the stage closes
  levelLoop = LevelLoop(levelNumber);
  const AnalyticsParams params = {{"level_number", levelNumber},   {"level_count", count},
                                  {"level_name", LevelName(levelNumber)}, {"level_loop", levelLoop},
                                  {"result", result},              {"time", static_cast<int>(time)},
                                  {"progress", levelProgress},     {"continue", continues}};
  FinishStage(islandNumber, result);
  Send("level_finish", params);
  if (result == "win") Settings().SetInt(keys::kIslandNumber, 1);
}

void StatlogEvents::UnlockIsland(int opened) {
  // FinishLevel with a win stores island 1 and still needs the old islandNumber for its events, so
  // the new island is set after it. StartLevel comes last because it names the level and opens the
  // stage from islandNumber.
  FinishLevel(CurrentLevel(), "win", 100);
  islandNumber = opened;
  Settings().SetInt(keys::kIslandNumber, opened);
  StartLevel(CurrentLevel());
}

// The count is kept under a key of the current level, so stage attempts are numbered per level and
// not per stage number.
void StatlogEvents::StartStage(int stageNumber) {
  const std::string key = keys::StageCount(CurrentLevel());
  const int count = Settings().GetInt(key);
  Send("stage_start", {{"stage_number", stageNumber}, {"stage_count", count + 1}, {"stage_name", StageName(stageNumber)}});
  Settings().SetInt(key, count + 1);
  stageTime = 0;
}

// Progress is all or nothing here: a result other than "win" sends 0, even when level_finish
// carries a stored progress such as 60.
void StatlogEvents::FinishStage(int stageNumber, const std::string& result) {
  const int count = Settings().GetInt(keys::StageCount(CurrentLevel()));
  GameManager* game = GameManager::Find();
  const int continues = game ? game->GetContinueTimes() : 0;
  Send("stage_finish", {{"stage_number", stageNumber},
                        {"stage_count", count},
                        {"stage_name", StageName(stageNumber)},
                        {"result", result},
                        {"time", static_cast<int>(stageTime)},
                        {"progress", result == "win" ? 100 : 0},
                        {"continue", continues}});
}

void StatlogEvents::VideoAdsAvailable(const std::string& adType, const std::string& placement, const std::string& result,
                                      bool conection) {
  Send("video_ads_available", {{"ad_type", adType}, {"placement", placement}, {"result", result}, {"connection", conection}});
}

void StatlogEvents::VideoAdsStarted(const std::string& adType, const std::string& placement, const std::string& result,
                                    bool conection) {
  SettingsStore& settings = Settings();
  // Stored before the event and kept until VideoAdsWatch lowers the flag; if the run ends in
  // between, Start finds it and reports the advert as canceled.
  settings.SetInt(keys::kActiveAd, 1);
  settings.SetString(keys::kActiveAdPlacement, placement);
  settings.SetString(keys::kActiveAdType, adType);
  settings.SetInt(keys::kActiveAdConnection, conection ? 1 : 0);
  Send("video_ads_started", {{"ad_type", adType}, {"placement", placement}, {"result", result}, {"connection", conection}});
}

void StatlogEvents::VideoAdsWatch(const std::string& adType, const std::string& placement, const std::string& result,
                                  bool conection) {
  Settings().SetInt(keys::kActiveAd, 0);
  Send("video_ads_watch", {{"ad_type", adType}, {"placement", placement}, {"result", result}, {"connection", conection}});
}

void StatlogEvents::ReachRating(int index) {
  const auto& names = Config::Instance().leagueName;
  // An index outside leagueName still sends the event but doesn't touch the vector.
  const std::string name = index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : "";
  Send("reach_#1", {{"league_name", name}});
}

void StatlogEvents::RateUsEvent(int stars) {
  Send("rate_us", {{"show_reason", std::string("complete_tutor")}, {"rate_result", stars}});
}

void StatlogEvents::Logs(const std::string& logString, const std::string& stackTrace, LogType logType) {
  Send("logs", {{"log_type", std::string(LogTypeName(logType))}, {"log_string", logString}, {"stack_trace", stackTrace}});
}

// Goes to the design service directly and so bypasses Send.
void StatlogEvents::UpgradeLevel() { services::Services::Design().DesignEvent("upgrade"); }

}  // namespace critlets
