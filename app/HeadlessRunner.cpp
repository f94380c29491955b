/*
 * Runs a booted game frame by frame in simulated time and ends with one line of JSON about it.
 * Before the first frame the timed application events are sorted into one schedule; the loop then
 * lets the bot act, steps the engine, samples the play and fires the events that have come due.
 * After the loop the summary is gathered from the settings, the live scene, the bot and the
 * ledger, with the bot's share read before the bot is released. A kill event ends the process
 * inside the loop, so no summary follows it.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/bot/Bot.h"
#include "app/sim/PlayColumns.h"
#include "app/sim/PlaySampler.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CountingAudioBackend.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Application.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/core/StoredKeys.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPath.h"
#include "game/world/PlayerResource.h"
#include "game/world/CoinLedger.h"
#include "game/world/UnlockingResource.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/haptics/LocalHaptics.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"

namespace app {

namespace {

enum class EventKind { Pause, Resume, Quit, Kill };

constexpr int kTeamSlots = 6;

/// Where the play stands, from the stored state and the scene: what a resumed run must give back.
void AddPlayState(nlohmann::ordered_json& summary, engine::SettingsStore& settings) {
  summary["scene"] = engine::SceneManager::ActiveSceneIndex();
  summary["level"] = StoredLevel(settings);
  summary["difficulty"] = StoredDifficulty(settings);
  summary["coins"] = CoinsInHand(settings);
  summary["speciesOwned"] = SpeciesOwned(settings);
  nlohmann::json team = nlohmann::json::array();
  for (int slot = 0; slot < kTeamSlots; ++slot) team.push_back(TeamSpecies(settings, slot));
  summary["team"] = team;
  nlohmann::json levels = nlohmann::json::array();
  for (int slot = 0; slot < kTeamSlots; ++slot) levels.push_back(TeamLevel(settings, slot));
  summary["teamLevels"] = levels;
  summary["islandsOpened"] = IslandsOpened();
  nlohmann::json costs = nlohmann::json::array();
  // Without a save manager the list stays empty; a missing slot gives -1, so the later costs keep
  // their positions.
  if (const critlets::SaveManager* save = critlets::SaveManager::Find()) {
    for (const auto& slot : save->_unlockingResources) costs.push_back(slot.Get() ? slot.Get()->cost : -1);
  }
  summary["zoneCosts"] = costs;
  const LeagueStanding standing = CurrentLeague(settings);
  const nlohmann::ordered_json league = {{"index", standing.index}, {"place", standing.place}};
  summary["league"] = league;
}

nlohmann::ordered_json Accounts(const critlets::CoinLedger::Accounts& accounts) {
  // Starts as an explicit object, so a book with no entries prints as {} and not as null.
  nlohmann::ordered_json book = nlohmann::ordered_json::object();
  for (const auto& [flow, coins] : accounts) book[flow] = coins;
  return book;
}

void AddBotStats(nlohmann::ordered_json& summary, const BotStats& stats, const TeamStats& team) {
  summary["fightsWon"] = stats.fightsWon;
  summary["fightsLost"] = stats.fightsLost;
  summary["caught"] = stats.caught;
  summary["adsShown"] = stats.adsShown;
  summary["interstitials"] = stats.interstitials;
  summary["revivesWatched"] = stats.revivesWatched;
  summary["restarts"] = stats.restarts;
  summary["overlappingFights"] = stats.findings.overlappingFights;
  summary["hitsOutOfReach"] = stats.findings.hitsOutOfReach;
  summary["hurtUnderAdvert"] = stats.findings.hurtUnderAdvert;
  summary["stuckRevives"] = stats.findings.stuckRevives;
  summary["upgrades"] = team.upgrades;
  summary["evolutions"] = team.evolutions;
  summary["chestsOpened"] = stats.rewards.chestsOpened;
  summary["giftsClaimed"] = stats.rewards.giftsClaimed;
  summary["bonusesTaken"] = stats.rewards.bonusesTaken;
  summary["coachesBeaten"] = stats.duels.coachesBeaten;
  summary["coachesLost"] = stats.duels.coachesLost;
  summary["shopVisits"] = stats.shopIsland.shopVisits;
  summary["farmCoins"] = stats.shopIsland.farmCoins;
  summary["farmUpgrades"] = stats.shopIsland.farmUpgrades;
  summary["skinsBought"] = stats.shopIsland.skinsBought;
  summary["skinsOwned"] = stats.shopIsland.skinsOwned;
  summary["hatDuels"] = stats.shopIsland.hatDuels;
  summary["hatsWon"] = stats.shopIsland.hatsWon;
  summary["rides"] = stats.shopIsland.rides;
  summary["rateUs"] = stats.rateUs;
  summary["upgradeTutorial"] = stats.upgradeTutorial;
  summary["collectionTutorial"] = stats.collectionTutorial;
  summary["followedPath"] = stats.followedPath;
  summary["idleGaps"] = stats.idleGaps;
  // To tenths: 12.34 becomes 123.4, then 123, then 12.3. Bot::Stats has already counted a stretch
  // still open at the end.
  summary["idleSeconds"] = std::round(stats.idleSeconds * 10) / 10;
  summary["rewardedShown"] = stats.rewardedShown;
}

/// What the player saw and felt besides the play: the path bar, sounds, haptics, the store page.
void AddGuidanceAndSenses(nlohmann::ordered_json& summary, GameRuntime& runtime) {
  using namespace critlets;
  int steps = 0;
  int done = 0;
  if (const UIPath* path = UIPath::Find()) {
    steps = path->StepCount();
    for (int i = 0; i < steps; ++i) {
      // A step without an icon, or past the end of the icon list, counts in pathSteps but not in
      // pathDone.
      const Image* icon = i < static_cast<int>(path->icons.size()) ? path->icons[static_cast<std::size_t>(i)].Get() : nullptr;
      if (!icon) continue;
      const auto shows = [&](const std::vector<SpriteId>& sprites) {
        return sprites.size() > UIPath::kComplete && icon->sprite == sprites[UIPath::kComplete];
      };
      // The chain of ors yields a single true or false, so a step adds at most 1 however many
      // tests match.
      done += path->Marked(i) || shows(path->islandSprites) || shows(path->critletSprites) || shows(path->bossSprites);
    }
  }
  summary["pathSteps"] = steps;
  summary["pathDone"] = done;
  const engine::AudioSystem* audio = engine::AudioSystem::Find();
  const auto* counted = audio ? dynamic_cast<const engine::CountingAudioBackend*>(&audio->GetBackend()) : nullptr;
  // -1 says that the backend does not count, which 0 would confuse with a silent run.
  summary["soundsPlayed"] = counted ? counted->TotalPlays() : -1;
  const auto* haptics = dynamic_cast<const services::LocalHaptics*>(&runtime.GetHaptics());
  summary["hapticImpacts"] = haptics ? haptics->light + haptics->medium : -1;
  summary["storePageOpened"] = static_cast<int>(engine::Application::OpenedURLs().size());
}

struct Scheduled {
  double at;  // run seconds
  EventKind kind;
};

}  // namespace

// Gives 2 when the boot, the input script or the series file fails, before any frame has run, and
// 0 once the summary is printed. The frame settings in runtimeOptions are overwritten, and fps
// must be above zero as it is a divisor.
int RunHeadless(RuntimeOptions runtimeOptions, const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
  runtimeOptions.fixedDeltaTime = 1.0 / static_cast<double>(options.fps);
  runtimeOptions.fixedStep = true;
  GameRuntime runtime(std::move(runtimeOptions));
  if (!runtime.Boot(err)) return 2;
  engine::Engine& engine = runtime.GetEngine();

  if (!options.inputScript.empty()) {
    std::string error;
    auto script = engine::InputScript::Load(options.inputScript, error);
    if (!script) {
      err << "critlets: " << error << '\n';
      return 2;
    }
    engine::InstallInput(engine).Play(*script);
  }

  std::vector<Scheduled> schedule;
  for (double t : options.pauseAt) schedule.push_back({t, EventKind::Pause});
  for (double t : options.resumeAt) schedule.push_back({t, EventKind::Resume});
  if (options.quitAt >= 0) schedule.push_back({options.quitAt, EventKind::Quit});
  if (options.killAt >= 0) schedule.push_back({options.killAt, EventKind::Kill});
  // Stable, so events at the same second keep the order they were added in: a pause and a resume
  // both at 5 run as pause, then resume.
  std::stable_sort(schedule.begin(), schedule.end(), [](const Scheduled& a, const Scheduled& b) { return a.at < b.at; });

  // Opened before the game starts, so a bad path costs no play. Declared before the sampler, which
  // gets a pointer to it, and so destroyed after it.
  std::ofstream seriesFile;
  if (!options.series.empty()) {
    seriesFile.open(options.series, std::ios::binary | std::ios::trunc);
    if (!seriesFile) {
      err << "critlets: the series file " << options.series << " cannot be written\n";
      return 2;
    }
  }

  runtime.StartGame();
  std::unique_ptr<Bot> bot;
  std::unique_ptr<PlaySampler> sampler;
  if (options.bot) {
    // The cast keeps the low bits of the 64-bit seed; the bot's habits, such as its star rating,
    // follow from them.
    bot = std::make_unique<Bot>(engine, BotOptions{options.botDecline, static_cast<unsigned>(runtime.GetOptions().seed)}, out);
    sampler = std::make_unique<PlaySampler>(runtime.GetSettings(), runtime.GetLedger(), options.sampleEvery,
                                            seriesFile.is_open() ? &seriesFile : nullptr);
  }
  const auto wallStart = std::chrono::steady_clock::now();
  const double dt = 1.0 / static_cast<double>(options.fps);
  // A part of a frame is rounded up: 10.01 s at 60 fps is 600.6, so 601 frames. The small
  // subtraction keeps rounding noise, such as 600.0000000000001, from adding a frame.
  const int64_t iterations =
      options.seconds > 0 ? static_cast<int64_t>(std::ceil(options.seconds * options.fps - 1e-9)) : options.frames;
  std::size_t next = 0;
  bool paused = false;
  bool quit = false;
  // The run clock goes on while the application is paused; the game's own frames do not.
  for (int64_t i = 1; i <= iterations && !quit; ++i) {
    if (!paused) {
      // The bot acts through input, so it goes before the step that reads it; the sampler goes
      // after, to see the result.
      if (bot) bot->BeforeFrame();
      engine.Step();
      if (sampler) sampler->AfterFrame(engine.GetTime().GetNow(), bot.get());
    } else {
      // FrameClock moves this clock only inside engine frames, and none run now.
      engine::Clock::Advance(dt);  // the world goes on while the game sleeps
    }
    // Multiplied out from the frame number, so no rounding error builds up over a long run.
    const double runSeconds = static_cast<double>(i) * dt;
    // Events that fall within one frame fire together after it. At 60 fps one at 0.5 fires after
    // frame 30 and one at 0 after frame 1; the margin absorbs rounding in the product.
    while (next < schedule.size() && schedule[next].at <= runSeconds + 1e-9) {
      switch (schedule[next].kind) {
        case EventKind::Pause:
          if (!paused) {
            // Paused first, so the state reported below includes what the game stored on hearing
            // of it.
            runtime.Pause(true);
            if (bot) {
              nlohmann::ordered_json state;
              AddPlayState(state, runtime.GetSettings());
              bot->Say("paused " + state.dump());
            }
          }
          paused = true;
          break;
        case EventKind::Resume:
          if (paused) runtime.Pause(false);
          paused = false;
          break;
        case EventKind::Quit:
          runtime.Quit();
          quit = true;
          break;
        case EventKind::Kill:
          // As the system would: no quit notification, nothing flushed. What the last frame showed
          // is said first, for a restart to be held against.
          if (bot) {
            nlohmann::ordered_json state;
            AddPlayState(state, runtime.GetSettings());
            bot->Say("killed " + state.dump());
          }
          // SIGKILL ends the process on the spot, without destructors or stream flushes, so the
          // lines said so far must go out now.
          out.flush();
          std::raise(SIGKILL);
          break;
      }
      ++next;
    }
  }

  nlohmann::ordered_json summary;
  if (bot) {
    AddPlayState(summary, runtime.GetSettings());
    AddBotStats(summary, bot->Stats(), bot->Team());
    AddGuidanceAndSenses(summary, runtime);
    summary["coinsEarned"] = Accounts(runtime.GetLedger().Earned());
    summary["coinsSpent"] = Accounts(runtime.GetLedger().Spent());
    summary["reached"] = sampler->Reached();
    sampler.reset();
    bot.reset();
    // The quit writes the buffered analytics, so the count covers every event of the run.
    if (!quit) runtime.Quit();
    quit = true;
    summary["events"] = runtime.GetAnalytics().WrittenCount() + runtime.GetAnalytics().BufferedCount();
    summary["simSeconds"] = std::round(engine.GetTime().GetNow() * 1e6) / 1e6;
    // Counted from after the first scene was loaded and up to the quit, so boot time is left out.
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    summary["wallSeconds"] = std::round(wall.count() * 1e3) / 1e3;
  } else {
    summary["frames"] = engine.GetTime().GetFrameCount();
    summary["simSeconds"] = std::round(engine.GetTime().GetNow() * 1e6) / 1e6;
    summary["objects"] = engine.ObjectCount();
    AddPlayState(summary, runtime.GetSettings());
  }
  out << summary.dump() << '\n';
  if (!quit) runtime.Quit();
  return 0;
}

int RunInsteadOfWindow(RuntimeOptions runtimeOptions, const std::string& why, int64_t frames,
                       const std::string& inputScript, std::ostream& out, std::ostream& err) {
  // The message below spells this out as ten simulated minutes, so the two change together. At the
  // default 60 fps it is 36,000 frames.
  constexpr double kDemonstrationSeconds = 600;
  HeadlessOptions headless;
  headless.bot = inputScript.empty();
  headless.inputScript = inputScript;
  // Zero and negative counts take the timed run; setting seconds makes the default of 600 frames
  // irrelevant.
  if (frames > 0) {
    headless.frames = frames;
  } else {
    headless.seconds = kDemonstrationSeconds;
  }
  err << "critlets: " << why << "; fell back to headless: "
      << (headless.bot ? "the bot plays " : "the input script plays ")
      << (frames > 0 ? std::to_string(frames) + " frames" : std::string("ten simulated minutes")) << '\n';
  return RunHeadless(std::move(runtimeOptions), headless, out, err);
}

}  // namespace app
