// The bot plays the real content from a fresh install and the process is killed (or quits) at a
// table of moments; started again on the same data folder, the game must give back every coin the
// player had, in hand or paid into the level's zones, and every island that had opened.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/bot/Bot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/core/StoredKeys.h"
#include "game/ui/UIManager.h"
#include "game/world/CoinsSpawner.h"
#include "game/world/PlayerResource.h"
#include "game/world/UnlockingResource.h"
#include "tests/fixtures/TableCases.h"

namespace {

namespace fs = std::filesystem;
using namespace critlets;
using testing_support::PrintTo;
using nlohmann::json;

constexpr double kMaxPlaySeconds = 240;  // a moment not reached by then fails the case
constexpr double kResumeSeconds = 6;     // the loading screen hands over well within this

/// Where the play stands, as a restart must give it back.
struct PlayState {
  int scene = -1;
  int level = 0;
  int coins = 0;                // in hand and flying to it
  int progress = 0;             // islands open in the scene
  std::vector<int> costs;       // each price slot's remaining cost
  [[nodiscard]] int Owed() const { return std::accumulate(costs.begin(), costs.end(), 0); }
  [[nodiscard]] json ToJson() const {
    return {{"scene", scene}, {"level", level}, {"coins", coins}, {"progress", progress}, {"costs", costs}};
  }
  static PlayState FromJson(const json& j) {
    return {j.at("scene"), j.at("level"), j.at("coins"), j.at("progress"), j.at("costs").get<std::vector<int>>()};
  }
};

PlayState Capture() {
  PlayState state;
  state.scene = engine::SceneManager::ActiveSceneIndex();
  if (const GameManager* game = GameManager::Find()) {
    state.level = game->level;
    state.progress = game->progress;
  }
  // The reward of a fight is the player's from the fight's end: the coins still flying count.
  const UIManager* hud = UIManager::Find();
  if (const PlayerResource* counter = hud ? hud->coins.Get() : nullptr) state.coins = counter->count;
  for (const CoinsSpawner* burst : FindObjectsOfType<CoinsSpawner>()) state.coins += burst->Amount() - burst->coinMoved;
  if (const SaveManager* save = SaveManager::Find()) {
    for (const auto& slot : save->_unlockingResources) state.costs.push_back(slot.Get() ? slot.Get()->cost : -1);
  }
  return state;
}

/// What the frames so far showed, for the moments to look at.
struct Watch {
  PlayState now;
  PlayState previous;
  int zonePayments = 0;     // frames in which a zone cost went down, in this scene
  int framesSinceOpen = -1;  // frames since an island opened in play; -1 before any
  bool paused = false;       // the case's pause has happened
};

bool BurstCoinsFlying(bool someLanded) {
  for (const CoinsSpawner* burst : FindObjectsOfType<CoinsSpawner>()) {
    if (burst->Amount() <= 0) continue;
    if (someLanded ? burst->coinMoved > 0 && burst->coinMoved < burst->coinsLimit : burst->coinMoved == 0) return true;
  }
  return false;
}

enum class Ending { Kill, Quit };

struct Moment {
  const char* name;
  std::function<bool(const Watch&)> when;  // the frame at whose end the process goes
  Ending ending = Ending::Kill;
  std::function<bool(const Watch&)> pauseWhen = nullptr;  // a pause and resume on the way, once
};

bool InZoneScene(const Watch& w) { return w.now.scene >= 1 && !w.now.costs.empty(); }

const Moment kMoments[] = {
    {"FirstCoinIntoAZone", [](const Watch& w) { return InZoneScene(w) && w.zonePayments == 1; }},
    {"MidBatch", [](const Watch& w) { return InZoneScene(w) && w.zonePayments == 12; }},
    {"RightAfterAnIslandOpens", [](const Watch& w) { return w.framesSinceOpen == 0; }},
    {"WhileTheIslandGrows", [](const Watch& w) { return w.framesSinceOpen == 20; }},
    {"BurstSpringingOut", [](const Watch& w) { return InZoneScene(w) && BurstCoinsFlying(false); }},
    {"BurstLanding", [](const Watch& w) { return InZoneScene(w) && BurstCoinsFlying(true); }},
    {"AfterTheFirstCatch", [](const Watch& w) { return w.now.scene == 0 && engine::SettingsStore::Current().GetInt(keys::CritletOpen(0)) == 1; }},
    {"NextLevelWait", [](const Watch& w) { return engine::SettingsStore::Current().GetInt(keys::kLevel) == w.now.level + 1; }},
    {"AfterAPauseWhilePaying", [](const Watch& w) { return w.paused && InZoneScene(w) && w.zonePayments == 30; },
     Ending::Kill, [](const Watch& w) { return InZoneScene(w) && w.zonePayments == 5; }},
    {"QuitRightAfterAWin", [](const Watch& w) { return InZoneScene(w) && BurstCoinsFlying(false); }, Ending::Quit},
};

app::RuntimeOptions Options(const fs::path& data) {
  app::RuntimeOptions options;
  options.contentFolder = fs::path(CRITLETS_SOURCE_DIR) / "content";
  options.dataFolder = data.string();
  options.offline = true;  // no advert holds the play up
  return options;
}

/// The child's life: plays until the moment, reports what the last frame showed, then dies or quits.
[[noreturn]] void PlayUntil(const Moment& moment, const fs::path& data, int report) {
  std::ostringstream quiet;
  auto runtime = std::make_unique<app::GameRuntime>(Options(data));
  if (!runtime->Boot(quiet)) _exit(3);
  runtime->StartGame();
  engine::Engine& engine = runtime->GetEngine();
  app::Bot bot(engine, {}, quiet);
  Watch watch;
  watch.now = Capture();
  while (engine.GetTime().GetNow() < kMaxPlaySeconds) {
    bot.BeforeFrame();
    engine.Step();
    watch.previous = watch.now;
    watch.now = Capture();
    if (watch.now.scene != watch.previous.scene) watch.zonePayments = 0;
    if (watch.now.scene == watch.previous.scene && watch.now.Owed() < watch.previous.Owed()) ++watch.zonePayments;
    if (watch.framesSinceOpen >= 0) ++watch.framesSinceOpen;
    if (watch.now.scene == watch.previous.scene && watch.now.progress > watch.previous.progress) watch.framesSinceOpen = 0;
    if (moment.pauseWhen && !watch.paused && moment.pauseWhen(watch)) {
      runtime->Pause(true);
      runtime->Pause(false);
      watch.paused = true;
    }
    if (!moment.when(watch)) continue;
    json line = watch.now.ToJson();
    line["seconds"] = engine.GetTime().GetNow();
    const std::string text = line.dump() + "\n";
    if (write(report, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
    if (moment.ending == Ending::Kill) raise(SIGKILL);
    runtime->Quit();
    runtime.reset();
    _exit(0);
  }
  _exit(5);
}

/// A later start of the game on the same folder, once the loading screen has handed over (or not).
PlayState Resume(const fs::path& data) {
  std::ostringstream err;
  app::GameRuntime runtime(Options(data));
  EXPECT_TRUE(runtime.Boot(err)) << err.str();
  runtime.StartGame();
  engine::Engine& engine = runtime.GetEngine();
  while (engine.GetTime().GetNow() < kResumeSeconds) engine.Step();
  return Capture();
}

class KillSweepTest : public ::testing::TestWithParam<Moment> {
 protected:
  void SetUp() override {
    data = fs::path(::testing::TempDir()) / ("critlets-kill-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(data);
  }
  void TearDown() override { fs::remove_all(data); }
  fs::path data;
};

TEST_P(KillSweepTest, NothingThePlayerHadIsLost) {
  const Moment& moment = GetParam();
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  std::cout.flush();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    PlayUntil(moment, data, pipeEnds[1]);
  }
  close(pipeEnds[1]);
  std::string reported;
  char buffer[512];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) reported.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_FALSE(reported.empty()) << "the moment never came (child status " << status << ")";
  if (moment.ending == Ending::Kill) {
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  } else {
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  const json line = json::parse(reported);
  const PlayState before = PlayState::FromJson(line);
  // The next-level routine stores the next level before its wait: the restart is one scene on.
  engine::SettingsOptions inspect;
  inspect.readOnly = true;
  const engine::SettingsStore stored(Options(data).dataFolder + "/" + engine::SettingsStore::FileName, inspect);
  const bool leftTheLevel = stored.GetInt(keys::kLevel) == before.level + 1;
  const PlayState after = Resume(data);

  std::printf("kill sweep | %-24s | %6.2f s | scene %d | coins %5d -> %5d | owed to zones %5d -> %5d | islands %d -> %d\n",
              moment.name, line.at("seconds").get<double>(), before.scene, before.coins, after.coins, before.Owed(),
              after.Owed(), before.progress, after.progress);
  if (leftTheLevel) {
    EXPECT_EQ(after.level, before.level + 1);
    EXPECT_EQ(after.scene, before.scene + 1) << "the next scene, not the one just finished";
    EXPECT_GE(after.coins, before.coins);
    return;
  }
  ASSERT_EQ(after.scene, before.scene);
  ASSERT_EQ(after.level, before.level);
  ASSERT_EQ(after.costs.size(), before.costs.size());
  // Coins in hand plus coins paid into the zones: the prices are the same on both sides.
  EXPECT_GE(after.coins - after.Owed(), before.coins - before.Owed())
      << "before " << before.ToJson().dump() << "\nafter " << after.ToJson().dump();
  for (std::size_t i = 0; i < before.costs.size(); ++i) {
    if (before.costs[i] == 0) {
      EXPECT_EQ(after.costs[i], 0) << "the island of slot " << i << " had opened";
    }
  }
  EXPECT_GE(after.progress, before.progress);
}

INSTANTIATE_TEST_SUITE_P(Moments, KillSweepTest, ::testing::ValuesIn(kMoments), testing_support::CaseName);

}  // namespace
