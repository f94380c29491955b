#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

TEST(LogTest, SecretsNeverReachTheLogStream) {
  std::vector<std::string> lines;
  const int id = engine::Log::AddListener([&](const std::string& line, const std::string&, engine::LogType) { lines.push_back(line); });
  engine::Log::RegisterSecret("k3y-abcdef");
  engine::Log::SetPrintLevel(engine::LogType::Error);
  engine::Log::Info("ADS", "init with k3y-abcdef and k3y-abcdef");
  engine::Log::SetPrintLevel(engine::LogType::Log);
  engine::Log::ClearSecrets();
  engine::Log::RemoveListener(id);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "ADS: init with [secret] and [secret]");
}

}  // namespace
