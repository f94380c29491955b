// The critlets command: the game, its headless runner and its tools.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/GameRuntime.h"
#include "app/HeadlessRunner.h"
#include "app/commands/ContentCommand.h"
#include "app/commands/EventsCommand.h"
#include "app/commands/OptionChecks.h"
#include "app/commands/PrefsCommand.h"
#include "app/commands/SaveCommand.h"
#include "app/sim/RunPool.h"
#include "app/sim/SimulateCommand.h"
#ifdef CRITLETS_DESKTOP
#include "app/desktop/DesktopRunner.h"
#endif
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/ads/LocalAdNetwork.h"

namespace {

using app::OptionChecks;

// The widest runs and values a person asks for; past them a number is a slip of the keyboard.
constexpr long long kMostFrames = 100'000'000;      // about 19 days at 60 frames per second
constexpr double kMostSeconds = 1'000'000;          // simulated seconds, about 11 days
// 100 x 365 x 86,400 seconds, so years without leap days; the options use it with either sign as
// the two ends of their range.
constexpr double kMostClockShift = 3'153'600'000;   // a hundred years either way
constexpr long long kMostSeed = 4'294'967'295;      // seeds are 32-bit

}  // namespace

// Works in three stages: register each option with the local variable it fills, parse once, then
// hand over to the one command that was chosen. CLI11 keeps references to those locals, so they
// hold only their defaults until cli.parse and must outlive it. A command's own exit code is
// returned unchanged; a bad command line gives 2.
int main(int argc, char** argv) {
  CLI::App cli{"Critlets: a creature-collecting island game"};
  // None or one: bare `critlets` is accepted and goes on to the last lines of main, while two
  // subcommands on one line are a parse error.
  cli.require_subcommand(0, 1);
  // Lets a general option follow the subcommand, as in `critlets run --log-level debug`.
  // Subcommands inherit this setting when they are created, so it has to come before the first
  // add_subcommand.
  cli.fallthrough();
  cli.set_version_flag("--version", std::string("critlets ") + CRITLETS_VERSION, "Print the version and exit");

  std::string dataDir;
  std::string contentDir;
  // "--data-dir=" or "--data-dir ''" is a mistake (checked after parsing), never the default folder,
  // and "--data-dir=" does not take the next word for the folder.
  const CLI::Option* dataDirOption =
      cli.add_option("--data-dir", dataDir, "Data folder (default: $XDG_DATA_HOME/critlets)")->expected(0, 1);
  const CLI::Option* contentOption =
      cli.add_option("--content", contentDir, "Content folder (default: the game's)")->expected(0, 1);
  std::string logLevel = "info";
  cli.add_option("--log-level", logLevel,
                 "What goes to standard error: quiet, error, warning, info (the default) or debug (also the ad "
                 "client's calls)")
      ->check(OptionChecks::OneOf({"quiet", "error", "warning", "info", "debug"}));
  // Handed to the commands as a function, since dataDir is still empty when they are built. A call
  // also passes a given folder on to Application, so the rest of the process sees the same one.
  const auto dataFolder = [&] {
    if (!dataDir.empty()) engine::Application::SetDataFolder(dataDir);
    return engine::Application::DataFolder();
  };
  const auto contentFolder = [&] {
    return contentDir.empty() ? app::FindContentFolder(argv[0]) : std::filesystem::path(contentDir);
  };

  // The local ad network's behaviour, checked when parsed.
  services::LocalAdSettings ads;
  // CLI11 takes an empty string from a validator as acceptance and anything else as the error to
  // print. The text is parsed into a throwaway value here, so a refused one leaves `ads` at its
  // defaults.
  const CLI::Validator adsFormat(
      [](std::string& text) -> std::string {
        services::LocalAdSettings checked;
        std::string error;
        return services::LocalAdSettings::Parse(text, checked, error) ? std::string() : error;
      },
      "fill=F,load=S,fail=F,length=S");
  const auto adsOption = [&](const std::string& text) {
    std::string error;
    services::LocalAdSettings::Parse(text, ads, error);  // the validator has passed it
  };
  constexpr const char* kAdsHelp =
      "The local ad network: share of loads filled, seconds a load takes, share of shows that fail, seconds an "
      "advert lasts (default fill=1,load=1.5,fail=0,length=5)";

  app::HeadlessOptions headless;
  bool headlessFlag = false;
  bool offline = false;
  // Filled by whichever of run, play or edit is parsed, and 1 when no --seed is given.
  uint64_t seed = 1;
  double clockShift = 0;
  constexpr const char* kClockShiftHelp =
      "Move the game's real-time clock by this many seconds (negative: back), e.g. 86400 for a day ahead";
  CLI::App* run = cli.add_subcommand("run", "Step the game without a window and print a JSON summary");
  run->add_flag("--headless", headlessFlag, "Run without a window (the only mode of run)");
  // The pointer is kept for the exclusion below: --frames and --seconds both set the length of a
  // run, so CLI11 refuses them together, in either order.
  auto* frames = run->add_option("--frames", headless.frames, "Frames to step")->check(OptionChecks::WholeNumber(0, kMostFrames));
  run->add_option("--seconds", headless.seconds, "Simulated seconds to run")
      ->check(OptionChecks::RealNumber(0.001, kMostSeconds))
      ->excludes(frames);
  run->add_option("--fps", headless.fps, "Fixed frame rate")->check(OptionChecks::WholeNumber(1, 1000));
  run->add_option("--seed", seed, "Random seed")->check(OptionChecks::WholeNumber(0, kMostSeed));
  run->add_option("--clock-shift", clockShift, kClockShiftHelp)
      ->check(OptionChecks::RealNumber(-kMostClockShift, kMostClockShift));
  run->add_flag("--offline", offline, "Run without internet reachability");
  run->add_option_function<std::string>("--ads", adsOption, kAdsHelp)->check(adsFormat);
  // One range for the four moments below. It starts at 0, unlike --seconds, so an event may fall
  // at the very start, and it ends where the longest --seconds run ends.
  const CLI::Validator runSecond = OptionChecks::RealNumber(0, kMostSeconds);
  run->add_option("--pause-at", headless.pauseAt, "Pause the application at these run seconds")->check(runSecond);
  run->add_option("--resume-at", headless.resumeAt, "Resume it at these run seconds")->check(runSecond);
  run->add_option("--quit-at", headless.quitAt, "Quit the application at this run second")->check(runSecond);
  run->add_option("--kill-at", headless.killAt, "End the process at once at this run second, with no quit")
      ->check(runSecond);
  run->add_option("--input", headless.inputScript, "Play a scripted input file")->check(CLI::ExistingFile);
  auto* botFlag = run->add_flag("--bot", headless.bot, "A bot plays: progress lines, then a JSON summary of the play");
  run->add_flag("--bot-decline", headless.botDecline, "The bot declines the revive video");
  run->add_option("--series", headless.series, "Write the play's figures to this CSV file, a row each --sample-every")
      ->needs(botFlag);
  run->add_option("--sample-every", headless.sampleEvery, "Simulated seconds between two rows of the series (default 10)")
      ->check(CLI::PositiveNumber);

#ifdef CRITLETS_DESKTOP
  app::DesktopOptions desktop;
  // The window's options, shared by play and edit.
  const auto addWindowOptions = [&](CLI::App* command) {
    command
        ->add_option_function<std::string>(
            "--size",
            [&](const std::string& size) {
              // Checked by the validator below, so the parse cannot fail here.
              std::sscanf(size.c_str(), "%dx%d", &desktop.width, &desktop.height);
            },
            "Window size in pixels, WxH (default 540x960)")
        ->check(CLI::Validator(
            [](std::string& size) -> std::string {
              // The trailing %c catches leftovers: 540x960 converts two items and passes,
              // 540x960px converts three and 540 only one, so both are refused. The limits are
              // tested after the count, when w and h are known to have been read.
              int w = 0;
              int h = 0;
              char tail = 0;
              if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                return "expected WIDTHxHEIGHT in pixels, each 64 to 8192, e.g. 540x960";
              }
              return {};
            },
            "WxH"));
    command->add_option("--frames", desktop.frames, "Stop after this many frames (a screenshot waits 60 by default)")
        ->check(OptionChecks::WholeNumber(1, kMostFrames));
    command->add_option("--screenshot", desktop.screenshot,
                        "Draw the frames off screen at a fixed 1/60 s and write this PNG (needs no display)");
    command->add_option("--input", desktop.inputScript, "Play a scripted input file")->check(CLI::ExistingFile);
    command->add_option("--seed", seed, "Random seed")->check(OptionChecks::WholeNumber(0, kMostSeed));
    command->add_flag("--overlay", desktop.overlay, "Show the developer overlay (F1) from the start");
  };
  // No branch below asks for this pointer: play and bare `critlets` both arrive at the final
  // RunDesktop.
  CLI::App* play = cli.add_subcommand("play", "Play the game in a window (also what no subcommand does)");
  addWindowOptions(play);
  play->add_option("--clock-shift", clockShift, kClockShiftHelp)
      ->check(OptionChecks::RealNumber(-kMostClockShift, kMostClockShift));
  play->add_flag("--offline", offline, "Play without internet reachability");
  play->add_option_function<std::string>("--ads", adsOption, kAdsHelp)->check(adsFormat);

  std::string editScene = "1";
  CLI::App* edit = cli.add_subcommand(
      "edit", "Lay out a level scene in a window: move islands and props, add them, set zone prices, save with Ctrl+S");
  edit->add_option("scene", editScene, "The level scene, by name (Meadow) or build index (default: 1)");
  addWindowOptions(edit);
#endif

  // These constructors add their subcommands to cli, so they come before the parse, and the
  // objects stay alive for the Parsed and Run calls after it.
  app::ContentCommand contentCommand(cli, contentFolder);
  app::PrefsCommand prefsCommand(cli, dataFolder);
  app::EventsCommand eventsCommand(cli, dataFolder);
  app::SaveCommand saveCommand(cli);
  // How the report says it was made: this command line, as typed.
  std::string commandLine = "critlets";
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // An empty word, or one with a space or a shell character, gets single quotes so that the line
    // still shows where each word ends: my data becomes 'my data', while --seed=5 stays bare.
    // Without the empty test an empty argument would vanish from the line.
    const bool plain = !word.empty() && word.find_first_of(" \t'\"\\$`*?&|;<>()") == std::string::npos;
    commandLine += " " + (plain ? word : "'" + word + "'");
  }
  app::SimulateCommand simulateCommand(cli, contentFolder, app::ThisProgram(argv[0]).string(), commandLine);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CLI11 reports help and version requests by throwing, and these types derive from ParseError.
    // They must be caught first, or --help would print as an error and return 2; exit prints the
    // text and gives 0.
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "critlets: " << e.what() << "\n" << "Run 'critlets --help' for the command line.\n";
    return 2;
  }

  // An absent option has count 0 and passes; `--data-dir ''` has count 1 and an empty value and
  // stops here. The check precedes every command, because the two folder functions read an empty
  // string as no folder given.
  for (const auto& [option, value] : {std::pair{dataDirOption, &dataDir}, std::pair{contentOption, &contentDir}}) {
    if (option->count() > 0 && value->empty()) {
      std::cerr << "critlets: " << option->get_name() << ": must name a folder, got nothing\n";
      return 2;
    }
  }
  // Set before any command runs. The default name is in the checked list as well, so the optional
  // holds a value even without --log-level.
  engine::Log::SetLevel(*engine::LogLevelFromName(logLevel));  // the check has passed the name

  if (contentCommand.Parsed()) return contentCommand.Run(std::cout, std::cerr);
  if (prefsCommand.Parsed()) return prefsCommand.Run(std::cout, std::cerr);
  if (eventsCommand.Parsed()) return eventsCommand.Run(std::cout, std::cerr);
  if (saveCommand.Parsed()) return saveCommand.Run(std::cout, std::cerr);
  if (simulateCommand.Parsed()) return simulateCommand.Run(std::cout, std::cerr);

  app::RuntimeOptions runtime;
  runtime.dataFolder = dataDir;
#ifdef CRITLETS_DESKTOP
  // edit returns before offline, ads and clockShift are copied: it registers none of those
  // options, so runtime keeps its own defaults for them.
  if (edit->parsed()) {
    // The test aids (coins, every species owned) write stored settings: an editing session keeps its
    // own, beside the player's and never in them.
    if (dataDir.empty()) runtime.dataFolder = engine::Application::DataFolder() + "/editor";
    desktop.editScene = editScene;
    runtime.contentFolder = contentFolder();
    runtime.seed = seed;
    return app::RunDesktop(std::move(runtime), desktop, std::cout, std::cerr);
  }
#endif
  runtime.contentFolder = contentFolder();
  runtime.seed = seed;
  runtime.offline = offline;
  runtime.ads = ads;
  runtime.clockShift = clockShift;
  if (run->parsed()) return app::RunHeadless(std::move(runtime), headless, std::cout, std::cerr);
#ifdef CRITLETS_DESKTOP
  // `critlets` is `critlets play`: a window where one can open, else the same fall-back to headless.
  return app::RunDesktop(std::move(runtime), desktop, std::cout, std::cerr);
#else
  // play is not registered in this build, so only bare `critlets` gets here.
  return app::RunInsteadOfWindow(std::move(runtime), "this build has no window", 0, "", std::cout, std::cerr);
#endif
}
