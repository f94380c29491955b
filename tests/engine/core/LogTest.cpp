#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/fixtures/TableCases.h"

namespace {

TEST(LogTest, SecretsNeverReachTheLogStream) {
  std::vector<std::string> lines;
  const int id = engine::Log::AddListener([&](const std::string& line, const std::string&, engine::LogType) { lines.push_back(line); });
  engine::Log::RegisterSecret("k3y-abcdef");
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Log::Info("ADS", "init with k3y-abcdef and k3y-abcdef");
  engine::Log::SetLevel(engine::LogLevel::Info);
  engine::Log::ClearSecrets();
  engine::Log::RemoveListener(id);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "ADS: init with [secret] and [secret]");
}

struct LevelCase {
  const char* name;
  const char* level;    // as the command line names it
  const char* printed;  // what reaches standard error of one line of each kind
};
using testing_support::PrintTo;

class LogLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevelTest, EachLevelPrintsItsLinesAndThoseBeforeItWhileListenersHearEveryLine) {
  const std::optional<engine::LogLevel> level = engine::LogLevelFromName(GetParam().level);
  ASSERT_TRUE(level.has_value());
  std::vector<std::string> heard;
  const int id = engine::Log::AddListener([&](const std::string& line, const std::string&, engine::LogType type) {
    heard.push_back(std::string(engine::LogTypeName(type)) + " " + line);
  });
  engine::Log::SetLevel(*level);
  ::testing::internal::CaptureStderr();
  engine::Log::Error("T", "e");
  engine::Log::Warning("T", "w");
  engine::Log::Info("T", "i");
  engine::Log::Debug("T", "d");
  const std::string printed = ::testing::internal::GetCapturedStderr();
  engine::Log::SetLevel(engine::LogLevel::Info);
  engine::Log::RemoveListener(id);
  EXPECT_EQ(printed, GetParam().printed);
  // A debug line is forwarded as an ordinary one (the analytics log events keep their types).
  EXPECT_EQ(heard, (std::vector<std::string>{"Error T: e", "Warning T: w", "Log T: i", "Log T: d"}));
}

const LevelCase kLevels[] = {
    {"Quiet", "quiet", ""},
    {"Error", "error", "T: e\n"},
    {"Warning", "warning", "T: e\nT: w\n"},
    {"Info", "info", "T: e\nT: w\nT: i\n"},
    {"Debug", "debug", "T: e\nT: w\nT: i\nT: d\n"},
};
INSTANTIATE_TEST_SUITE_P(Levels, LogLevelTest, ::testing::ValuesIn(kLevels), testing_support::CaseName);

TEST(LogLevelNameTest, OnlyTheFiveNamesAreLevels) {
  EXPECT_FALSE(engine::LogLevelFromName("Debug").has_value()) << "names are lower case, as the command line writes them";
  EXPECT_FALSE(engine::LogLevelFromName("verbose").has_value());
  EXPECT_FALSE(engine::LogLevelFromName("").has_value());
}

}  // namespace
