// The critlets command: the game, its headless runner and its tools.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/GameRuntime.h"
#include "app/HeadlessRunner.h"
#include "app/commands/ContentCommand.h"
#include "app/commands/EventsCommand.h"
#include "app/commands/PrefsCommand.h"
#include "app/commands/SaveCommand.h"
#include "engine/platform/Application.h"

int main(int argc, char** argv) {
  CLI::App cli{"Critlets: a creature-collecting island game"};
  cli.require_subcommand(0, 1);
  cli.fallthrough();

  std::string dataDir;
  std::string contentDir;
  cli.add_option("--data-dir", dataDir, "Data folder (default: $XDG_DATA_HOME/critlets)");
  cli.add_option("--content", contentDir, "Content folder (default: the game's)");
  const auto dataFolder = [&] {
    if (!dataDir.empty()) engine::Application::SetDataFolder(dataDir);
    return engine::Application::DataFolder();
  };
  const auto contentFolder = [&] {
    return contentDir.empty() ? app::FindContentFolder(argv[0]) : std::filesystem::path(contentDir);
  };

  app::HeadlessOptions headless;
  bool headlessFlag = false;
  bool offline = false;
  uint64_t seed = 1;
  CLI::App* run = cli.add_subcommand("run", "Step the game without a window and print a JSON summary");
  run->add_flag("--headless", headlessFlag, "Run without a window (the only mode of run)");
  auto* frames = run->add_option("--frames", headless.frames, "Frames to step")->check(CLI::NonNegativeNumber);
  run->add_option("--seconds", headless.seconds, "Simulated seconds to run")->check(CLI::PositiveNumber)->excludes(frames);
  run->add_option("--fps", headless.fps, "Fixed frame rate")->check(CLI::Range(1, 1000));
  run->add_option("--seed", seed, "Random seed");
  run->add_flag("--offline", offline, "Run without internet reachability");
  run->add_option("--pause-at", headless.pauseAt, "Pause the application at these run seconds");
  run->add_option("--resume-at", headless.resumeAt, "Resume it at these run seconds");
  run->add_option("--quit-at", headless.quitAt, "Quit the application at this run second");
  run->add_option("--kill-at", headless.killAt, "End the process at once at this run second, with no quit");
  run->add_option("--input", headless.inputScript, "Play a scripted input file")->check(CLI::ExistingFile);

  app::ContentCommand contentCommand(cli, contentFolder);
  app::PrefsCommand prefsCommand(cli, dataFolder);
  app::EventsCommand eventsCommand(cli, dataFolder);
  app::SaveCommand saveCommand(cli);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "critlets: " << e.what() << "\n" << "Run 'critlets --help' for the command line.\n";
    return 2;
  }

  if (contentCommand.Parsed()) return contentCommand.Run(std::cout, std::cerr);
  if (prefsCommand.Parsed()) return prefsCommand.Run(std::cout, std::cerr);
  if (eventsCommand.Parsed()) return eventsCommand.Run(std::cout, std::cerr);
  if (saveCommand.Parsed()) return saveCommand.Run(std::cout, std::cerr);

  app::RuntimeOptions runtime;
  runtime.dataFolder = dataDir;
  runtime.contentFolder = contentFolder();
  runtime.seed = seed;
  runtime.offline = offline;
  return app::RunHeadless(std::move(runtime), headless, std::cout, std::cerr);
}
