// The critlets command line, run as a person types it: every mistake gets a short message that names
// the option and what it takes, and exit status 2; the few answers that are no run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/fixtures/CritletsCommand.h"
#include "tests/fixtures/TableCases.h"

namespace {

namespace fs = std::filesystem;

// Holds copies of what one run left behind, so it stays usable after the work folder is gone. A
// status of -1 means there was no normal exit to take a status from.
struct CommandRun {
  int status = -1;   // the exit status
  std::string out;   // standard output
  std::string err;   // standard error
};

// A file that cannot be opened reads as an empty string, so an empty result does not show by
// itself that the command ran. The tests check the exit status or some expected text as well.
std::string ReadCommandOutput(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Owns a scratch folder for the length of one test: cleared and made on construction, removed on
// destruction. The process id keeps test processes running side by side apart. Two objects alive
// at once in one process would share the folder, and the second would wipe the first one's files.
class CommandLine {
 public:
  CommandLine() : work(fs::path(::testing::TempDir()) / ("critlets-cli-" + std::to_string(::getpid()))) {
    fs::remove_all(work);
    fs::create_directories(work);
  }
  ~CommandLine() { fs::remove_all(work); }

  /// Runs `critlets ARGUMENTS` in the work folder; `prefix` goes before it on the shell line.
  CommandRun Run(const std::string& arguments, const std::string& prefix = "") const {
    // The cd makes relative names such as data and s.sv land in the work folder, and && stops the
    // command if the cd fails. The arguments go in unquoted so that the shell splits them: '' in a
    // table row arrives as a real empty argument. Both output files are written afresh by each
    // run, so several runs on one object do not mix their text.
    const std::string command = "cd '" + work.string() + "' && " + prefix + testing_support::CritletsCommand() + " " +
                                arguments + " > out.txt 2> err.txt";
    const int raw = std::system(command.c_str());
    CommandRun ran;
    // std::system returns a wait status, not the exit code. On Linux an exit with 2 comes back as
    // 512, and WEXITSTATUS turns it into 2.
    ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    ran.out = ReadCommandOutput(work / "out.txt");
    ran.err = ReadCommandOutput(work / "err.txt");
    return ran;
  }

  fs::path work;
};

// The message is matched as a substring, so a row may give the whole line or just the part that
// matters to it.
struct MistakeCase {
  const char* name;
  const char* arguments;  // after `critlets`
  const char* message;    // the line standard error must hold
};
using testing_support::PrintTo;

class CommandLineMistakeTest : public ::testing::TestWithParam<MistakeCase> {};

// Most rows name data as their data folder or save under it, which gives the last check its
// meaning: had the command started its work before refusing the option, that folder could exist.
TEST_P(CommandLineMistakeTest, ExitsTwoWithAShortMessageThatSaysWhatTheOptionTakes) {
  const CommandLine cli;
  const CommandRun ran = cli.Run(GetParam().arguments);
  EXPECT_EQ(ran.status, 2) << ran.err;
  EXPECT_NE(ran.err.find(GetParam().message), std::string::npos) << "got: " << ran.err;
  std::istringstream lines(ran.err);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 120u) << "a line to read, not a page: " << line;
  EXPECT_TRUE(ran.out.empty()) << "nothing ran: " << ran.out;
  EXPECT_FALSE(fs::exists(cli.work / "data")) << "a mistake writes nothing";
}

// Rows cover both spellings of a value, after a space and after an equals sign, and options placed
// before as well as after the subcommand. A new row needs a name unlike the others, because
// googletest refuses duplicate case names within a suite.
const MistakeCase kMistakes[] = {
    {"NegativeFrames", "run --headless --data-dir data --frames -5",
     "critlets: --frames: must be a whole number from 0 to 100000000, got \"-5\""},
    {"FramesNotWhole", "run --headless --data-dir data --frames 2.5", "--frames: must be a whole number"},
    {"TooManyFrames", "run --headless --data-dir data --frames 999999999999", "--frames: must be a whole number from 0"},
    {"NegativeSeed", "run --headless --data-dir data --seed -1",
     "--seed: must be a whole number from 0 to 4294967295, got \"-1\""},
    {"SecondsNotANumber", "run --headless --data-dir data --seconds soon", "--seconds: must be a number from 0.001"},
    {"ZeroSeconds", "run --headless --data-dir data --seconds 0", "--seconds: must be a number from 0.001"},
    {"FpsOutOfRange", "run --headless --data-dir data --fps 0", "--fps: must be a whole number from 1 to 1000, got \"0\""},
    {"ClockShiftTooFar", "run --headless --data-dir data --clock-shift 1e12", "--clock-shift: must be a number from"},
    {"PauseBeforeTheStart", "run --headless --data-dir data --pause-at -1", "--pause-at: must be a number from 0"},
    {"KillAtNotANumber", "run --headless --data-dir data --kill-at x", "--kill-at: must be a number from 0"},
    {"EmptyDataDir", "run --headless --data-dir ''", "critlets: --data-dir: must name a folder, got nothing"},
    {"EmptyDataDirWithEquals", "--data-dir= run --headless", "--data-dir: must name a folder, got nothing"},
    {"EmptyContent", "content check --content=", "--content: must name a folder, got nothing"},
    {"UnknownLogLevel", "--log-level loud run --headless --data-dir data",
     "--log-level: must be one of quiet, error, warning, info, debug, got \"loud\""},
    {"ListWithAWord", "save write data/s.sv --counts 1,two", "--counts: expected whole numbers separated by commas"},
    {"ListWithAGap", "save write data/s.sv --costs 1,,2", "--costs: expected whole numbers separated by commas"},
    {"UnknownOption", "run --headless --data-dir data --bogus", "--bogus"},
#ifdef CRITLETS_DESKTOP
    {"PlayForNoFrames", "play --data-dir data --frames 0", "--frames: must be a whole number from 1 to 100000000"},
    {"PlayWithANegativeSeed", "play --data-dir data --seed -3", "--seed: must be a whole number from 0"},
#endif
};
INSTANTIATE_TEST_SUITE_P(Mistakes, CommandLineMistakeTest, ::testing::ValuesIn(kMistakes), testing_support::CaseName);

TEST(CommandLineTest, VersionPrintsOneLine) {
  // The temporary CommandLine lives to the end of this statement. Its folder is removed only after
  // Run has copied the output into strings.
  const CommandRun ran = CommandLine().Run("--version");
  EXPECT_EQ(ran.status, 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // also rejects empty output, which the next check would let through: npos equals size() - 1 when
  // the size is 0.
  EXPECT_EQ(ran.out.rfind("critlets ", 0), 0u) << ran.out;
  // The first newline must be the last character. For a 12-character output that means finding it
  // at index 11; a second line would put the first newline earlier.
  EXPECT_EQ(ran.out.find('\n'), ran.out.size() - 1) << ran.out;
}

// An empty list is given in two ways, as --counts= and as a separate empty argument, and both must
// give []. The second write goes to the same file, so its dump also shows that the old contents
// were replaced. Negative costs such as -2 come back unchanged.
TEST(CommandLineTest, AnEmptyListWritesAnEmptyArrayAndAListIsReadBack) {
  const CommandLine cli;
  ASSERT_EQ(cli.Run("save write s.sv --counts= --costs=").status, 0);
  EXPECT_EQ(cli.Run("save dump s.sv").out, "{\"playerResourcesCounts\":[],\"islandsResourcesCosts\":[]}\n");
  ASSERT_EQ(cli.Run("save write s.sv --counts '' --costs 5,-2,30").status, 0);
  EXPECT_EQ(cli.Run("save dump s.sv").out, "{\"playerResourcesCounts\":[],\"islandsResourcesCosts\":[5,-2,30]}\n");
}

TEST(CommandLineTest, TheAdClientsLinesShowOnlyAtTheDebugLevel) {
  const CommandLine cli;
  const CommandRun quiet = cli.Run("run --headless --frames 30 --data-dir data");
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "") << "a normal run says nothing on standard error";
  // The same data folder is used again, so this run starts on what the quiet one left there.
  const CommandRun debug = cli.Run("--log-level debug run --headless --frames 30 --data-dir data");
  ASSERT_EQ(debug.status, 0) << debug.err;
  EXPECT_NE(debug.err.find("ADS: Mediax.Start"), std::string::npos) << debug.err;
}

#ifdef CRITLETS_DESKTOP
// Goes in front of the command to drop the display variables for that one process, leaving the
// test's own environment alone. The trailing space separates it from the program name.
constexpr const char* kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";

TEST(CommandLineTest, PlayWithoutADisplaySaysItFellBackAndTheBotPlays) {
  const CommandLine cli;
  const CommandRun ran = cli.Run("play --frames 30 --data-dir data", kNoDisplay);
  ASSERT_EQ(ran.status, 0) << ran.err;
  // Compared whole, so any further line on standard error fails the test. The 30 in the message is
  // the --frames value given above.
  EXPECT_EQ(ran.err, "critlets: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); fell back to headless: the "
                     "bot plays 30 frames\n");
  EXPECT_NE(ran.out.find("\"fightsWon\":"), std::string::npos) << "the bot's summary: " << ran.out;
}

TEST(CommandLineTest, NoSubcommandWithoutADisplayFallsBackAsPlayDoes) {
  // Ten simulated minutes are more than a test needs: the line comes first, and the run is cut short.
  const CommandRun ran = CommandLine().Run("--data-dir data", std::string("timeout 1 ") + kNoDisplay);
  // Only the start of standard error is checked, and the exit status is not: timeout normally ends
  // the run after a second and returns its own status.
  EXPECT_EQ(ran.err.rfind("critlets: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); fell back to headless: "
                          "the bot plays ten simulated minutes\n", 0),
            0u)
      << ran.err;
}
#endif

}  // namespace
