/*
 * Checks the process-wide state and requests kept by Application: the data folder, opened
 * addresses, device facts and the development flag. That state is static, so the fixture resets it
 * before and after each test, gives the test a fresh temporary folder and collects logged
 * warnings. It also puts back the two environment variables that decide the data folder. The table
 * tests for folders and addresses build on the same fixture.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::Application;
namespace fs = std::filesystem;

/// Restores an environment variable when the test ends.
class SavedVariable {
 public:
  explicit SavedVariable(const char* variableName) : name(variableName) {
    // The value is copied because the text getenv returns may change or go away once setenv is
    // called.
    if (const char* value = std::getenv(name)) saved = value;
  }
  ~SavedVariable() {
    if (saved) {
      setenv(name, saved->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // A copy would restore the variable a second time, at the end of its own life, perhaps in the
  // middle of a test.
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;
  // Null removes the variable, which differs from setting it to an empty text; the folder cases
  // need both.
  void Set(const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the fixture passes string
  // literals.
  const char* name;
  // Empty when the variable was not set at all, so the destructor can tell that from one set to an
  // empty text.
  std::optional<std::string> saved;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::Reset();
    std::string pattern = ::testing::TempDir() + "critlets-platform-XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern has to be a writable buffer and holds the
    // real path afterwards. The folder member is filled only on success, so a failure leaves
    // TearDown no path to delete.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    // The listener captures this fixture, so TearDown must remove it before the fixture is gone.
    // Lines of other types are dropped, which lets tests count warnings exactly.
    listener = engine::Log::AddListener([this](const std::string& line, const std::string&, engine::LogType type) {
      if (type == engine::LogType::Warning) warnings.push_back(line);
    });
  }
  void TearDown() override {
    engine::Log::RemoveListener(listener);
    Application::Reset();
    std::error_code ignored;
    // The overload with an error code reports a failed cleanup there instead of throwing out of
    // TearDown.
    fs::remove_all(folder, ignored);
  }
  // The permission bits of a path, or 0 when it cannot be read, so a missing folder fails a
  // comparison with 0700.
  static unsigned Mode(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777u : 0u;
  }

  // As members, both variables are saved before SetUp runs and restored after TearDown, whatever
  // the test did to them in between.
  SavedVariable home{"HOME"};
  SavedVariable xdg{"XDG_DATA_HOME"};
  std::string folder;
  std::vector<std::string> warnings;
  int listener = 0;
};

// ---- Data folder ----

struct FolderCase {
  const char* name;
  const char* dataDir;  // as from --data-dir; null: not given
  const char* xdg;      // XDG_DATA_HOME; null: unset
  const char* expected;
};

class DataFolderResolution : public ApplicationTest, public ::testing::WithParamInterface<FolderCase> {};

// HOME is fixed for each case, so the result depends on the data folder and XDG_DATA_HOME alone. A
// null data folder leaves the setter uncalled, which is what lets the lookup go on to the
// environment.
TEST_P(DataFolderResolution, FollowsDataDirThenXdgThenHome) {
  const FolderCase& c = GetParam();
  home.Set("/home/player");
  xdg.Set(c.xdg);
  if (c.dataDir) Application::SetDataFolder(c.dataDir);
  EXPECT_EQ(Application::DataFolder(), c.expected);
}

// A folder given outright is used as it stands apart from a trailing slash, while the two
// environment routes append critlets. An XDG value that is empty or relative counts as unset and
// falls through to HOME.
const FolderCase kFolders[] = {
    {"DataDirWins", "/games/saves", "/xdg", "/games/saves"},
    {"DataDirTrailingSlash", "/games/saves/", nullptr, "/games/saves"},
    {"XdgDataHome", nullptr, "/xdg", "/xdg/critlets"},
    {"XdgTrailingSlash", nullptr, "/xdg/", "/xdg/critlets"},
    {"RelativeXdgIsIgnored", nullptr, "relative/share", "/home/player/.local/share/critlets"},
    {"EmptyXdgIsIgnored", nullptr, "", "/home/player/.local/share/critlets"},
    {"UnsetXdgMeansHome", nullptr, nullptr, "/home/player/.local/share/critlets"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DataFolderResolution, ::testing::ValuesIn(kFolders),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ApplicationTest, EnsureDataFolderCreatesItAndItsParentsWithMode0700WhateverTheUmask) {
  const std::string target = folder + "/a/b/critlets";
  Application::SetDataFolder(target);
  // The mask takes away the owner's write bit: 0700 without 0200 is 0500. Parents left like that
  // would also stop an ordinary user from creating the next folder inside them.
  const mode_t previous = umask(0227);  // would leave mkdir's 0700 at 0500
  const bool ensured = Application::EnsureDataFolder();
  // The umask belongs to the whole process, so it is put back before the first assertion that
  // could leave the test early.
  umask(previous);
  ASSERT_TRUE(ensured) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(Mode(folder + "/a"), 0700u);
  EXPECT_EQ(Mode(folder + "/a/b"), 0700u);
  EXPECT_EQ(Mode(target), 0700u);
  EXPECT_TRUE(Application::EnsureDataFolder()) << "an existing folder is fine";
}

TEST_F(ApplicationTest, AnExistingFolderKeepsItsMode) {
  // The temporary folder starts as 0700, the mode new data folders get, so it is changed first;
  // otherwise a reset mode would go unnoticed.
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  Application::SetDataFolder(folder);
  EXPECT_TRUE(Application::EnsureDataFolder());
  EXPECT_EQ(Mode(folder), 0755u);
}

TEST_F(ApplicationTest, EnsureDataFolderFailsWithAReasonWhenAFileIsInTheWay) {
  // The temporary stream closes at the end of this statement, so the file exists before the folder
  // is asked for.
  std::ofstream(folder + "/critlets") << "not a folder";
  Application::SetDataFolder(folder + "/critlets");
  EXPECT_FALSE(Application::EnsureDataFolder());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("not a folder"), std::string::npos) << warnings[0];

  Application::SetDataFolder(folder + "/critlets/inner");
  EXPECT_FALSE(Application::EnsureDataFolder()) << "a file cannot be a parent either";
}

// ---- Opening addresses ----

struct UrlCase {
  const char* name;
  const char* url;
  bool opened;
};

class OpenUrl : public ApplicationTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrl, OpensHttpsAddressesOnly) {
  const UrlCase& c = GetParam();
  std::vector<std::string> handed;
  // The opener writes to a local of this test through a reference, so it must not be called after
  // the test body ends.
  Application::SetUrlOpener([&](const std::string& url) {
    handed.push_back(url);
    return true;
  });
  EXPECT_EQ(Application::OpenURL(c.url), c.opened);
  // A refused address must reach neither the opener nor the record; an accepted one appears in
  // both exactly as given.
  const std::vector<std::string> expected = c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{};
  EXPECT_EQ(handed, expected);
  EXPECT_EQ(Application::OpenedURLs(), expected);
  EXPECT_EQ(warnings.size(), c.opened ? 0u : 1u) << "a refusal is logged";
}

const UrlCase kUrls[] = {
    {"StorePage", "https://play.example.com/store/apps/details?id=critlets", true},
    {"UpperCaseScheme", "HTTPS://critlets.example/rate", true},
    {"PlainHttp", "http://critlets.example/rate", false},
    {"File", "file:///etc/passwd", false},
    {"Script", "javascript:alert(1)", false},
    {"SchemeOnly", "https://", false},
    {"NoHost", "https:///path", false},
    {"Space", "https://critlets.example/a b", false},
    {"LeadingSpace", " https://critlets.example/", false},
    {"Newline", "https://critlets.example/\nrm", false},
    {"Empty", "", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, OpenUrl, ::testing::ValuesIn(kUrls),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ApplicationTest, WithoutAnOpenerAddressesAreRecordedAndAFailingOpenerReportsFalse) {
  EXPECT_TRUE(Application::OpenURL("https://critlets.example/one"));
  Application::SetUrlOpener([](const std::string&) { return false; });
  // The opener's false becomes the result, yet the address is still recorded, so OpenedURLs lists
  // requests rather than successes.
  EXPECT_FALSE(Application::OpenURL("https://critlets.example/two"));
  EXPECT_EQ(Application::OpenedURLs(),
            (std::vector<std::string>{"https://critlets.example/one", "https://critlets.example/two"}));
}

// ---- Device facts and requests ----

TEST_F(ApplicationTest, RequestsAreRecordedAndResetRestoresTheDefaults) {
  EXPECT_TRUE(Application::InternetReachable());
  EXPECT_EQ(Application::SystemMemoryMB(), Application::DefaultSystemMemoryMB);
  EXPECT_LE(Application::TargetFrameRate(), 0) << "the platform's default until asked";
  EXPECT_FALSE(Application::ScreenSleepNever());

  // Each setting gets a value unlike its default, so the checks after Reset can tell a restored
  // value from one left behind.
  Application::SetInternetReachable(false);
  Application::SetSystemMemoryMB(1500);
  Application::SetTargetFrameRate(60);
  Application::SetScreenSleepNever(true);
  Application::SetDataFolder("/somewhere");
  Application::OpenURL("https://critlets.example/");
  EXPECT_FALSE(Application::InternetReachable());
  EXPECT_EQ(Application::SystemMemoryMB(), 1500);
  EXPECT_EQ(Application::TargetFrameRate(), 60);
  EXPECT_TRUE(Application::ScreenSleepNever());

  Application::Reset();
  EXPECT_TRUE(Application::InternetReachable());
  EXPECT_EQ(Application::SystemMemoryMB(), Application::DefaultSystemMemoryMB);
  EXPECT_LE(Application::TargetFrameRate(), 0);
  EXPECT_FALSE(Application::ScreenSleepNever());
  EXPECT_TRUE(Application::OpenedURLs().empty());
  EXPECT_NE(Application::DataFolder(), "/somewhere");
}

TEST_F(ApplicationTest, ADevelopmentBuildIsWhatTheBuildWasConfiguredAsAndTestsCanPretendOtherwise) {
  EXPECT_EQ(Application::IsDevelopmentBuild(), CRITLETS_DEVELOPMENT_EXPECTED != 0)
      << "CRITLETS_DEVELOPMENT decides: on for debug builds, off for release ones";
  // Flipping the current value instead of setting a fixed one makes the test work in both kinds of
  // build.
  Application::SetDevelopmentBuild(!Application::IsDevelopmentBuild());
  EXPECT_NE(Application::IsDevelopmentBuild(), CRITLETS_DEVELOPMENT_EXPECTED != 0);
  Application::Reset();
  EXPECT_EQ(Application::IsDevelopmentBuild(), CRITLETS_DEVELOPMENT_EXPECTED != 0);
}

}  // namespace
