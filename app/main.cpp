// The critlets command: the game, its headless runner and its tools.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
  CLI::App cli{"Critlets: a creature-collecting island game"};
  cli.require_subcommand(0, 1);

  app::HeadlessOptions headless;
  bool headlessFlag = false;
  CLI::App* run = cli.add_subcommand("run", "Step the game without a window and print a JSON summary");
  run->add_flag("--headless", headlessFlag, "Run without a window (the only mode of run)");
  run->add_option("--frames", headless.frames, "Frames to step")->check(CLI::NonNegativeNumber);
  run->add_option("--fps", headless.fps, "Fixed frame rate")->check(CLI::Range(1, 1000));
  run->add_option("--seed", headless.seed, "Random seed");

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

  if (run->parsed() || cli.get_subcommands().empty()) return app::RunHeadless(headless, std::cout);
  return 0;
}
