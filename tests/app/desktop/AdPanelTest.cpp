// The desktop's advert panel: what a press on it does, and the panel and banner in a real picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stb/stb_image.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/desktop/AdPanel.h"
#include "services/ads/LocalAdNetwork.h"
#include "tests/fixtures/CritletsCommand.h"

namespace {

using app::AdPanel;
using services::LocalAdNetwork;
namespace fs = std::filesystem;

constexpr glm::vec2 kScreen{540, 960};
constexpr double kFrame = 1.0 / 60.0;

// Every test starts with a rewarded advert already on screen. The handlers append plain names to
// events, so a test can compare both what happened and in which order.
class AdPanelPressTest : public ::testing::Test {
 protected:
  AdPanelPressTest() {
    network.Rewarded.Clicked.Add([this](const std::string&, const services::AdInfo&) { events.emplace_back("Clicked"); });
    network.Rewarded.Hidden.Add([this](const std::string&, const services::AdInfo&) { events.emplace_back("Hidden"); });
    network.Rewarded.ReceivedReward.Add(
        [this](const std::string&, const services::AdReward&, const services::AdInfo&) { events.emplace_back("Reward"); });
    // Starting, loading and showing each get a simulated second of ticks before the next step, as
    // the network moves on only through Tick. The handlers are added first so that no event goes
    // unrecorded.
    network.InitializeSdk();
    Run(1);
    network.LoadRewardedAd("rv");
    Run(1);
    network.ShowRewardedAd("rv", "heal_widget");
    Run(1);
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
    // lose a tick. One second gives 60 ticks, five give 300, and Run(kFrame) gives exactly one.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) network.Tick(kFrame);
  }
  // Must stay declared above network, whose initializer reads it: members are built in the order
  // of declaration.
  services::LocalAdSettings settings{1, 0.5, 0, 5};
  LocalAdNetwork network{settings, 1, [] { return true; }, false};
  std::vector<std::string> events;
};

// The fixture has shown the advert for just one second, so no reward has come yet, and Hidden must
// be the only event after the press.
TEST_F(AdPanelPressTest, TheCloseButtonClosesAndARewardedAdvertClosedEarlyPaysNothing) {
  const AdPanel::Layout layout = AdPanel::LayoutFor(kScreen);
  EXPECT_TRUE(AdPanel::Press(network, kScreen, layout.close.Center()));
  Run(kFrame);
  EXPECT_EQ(events, std::vector<std::string>{"Hidden"});
  EXPECT_EQ(network.Showing(), nullptr);
  EXPECT_FALSE(AdPanel::Press(network, kScreen, layout.close.Center())) << "with no advert the game has the press";
}

TEST_F(AdPanelPressTest, TheAdvertCountsClicksAndTheRestOfThePanelSwallowsPresses) {
  const AdPanel::Layout layout = AdPanel::LayoutFor(kScreen);
  EXPECT_TRUE(AdPanel::Press(network, kScreen, layout.advert.Center()));
  // This press lands at (10, 950), away from the advert. It is reported as taken, yet adds no
  // second Clicked to the events.
  EXPECT_TRUE(AdPanel::Press(network, kScreen, glm::vec2(10, kScreen.y - 10)));
  Run(5);
  EXPECT_EQ(events, (std::vector<std::string>{"Clicked", "Reward"}));
  // The reward has been paid by now, but that alone does not take the advert down.
  ASSERT_NE(network.Showing(), nullptr) << "on the desktop the player closes it";
  AdPanel::Press(network, kScreen, layout.close.Center());
  Run(kFrame);
  EXPECT_EQ(events.back(), "Hidden");
}

TEST(AdPanelLayoutTest, ThePartsStayOnScreenAndApart) {
  // Half, normal and double size, all of the same shape. The 0.01 allowed at the far edges takes
  // up float rounding.
  for (const glm::vec2 screen : {kScreen, glm::vec2(270, 480), glm::vec2(1080, 1920)}) {
    const AdPanel::Layout layout = AdPanel::LayoutFor(screen);
    for (const engine::Rect& part : {layout.close, layout.advert, layout.countdown, layout.banner}) {
      EXPECT_GE(part.x, 0);
      EXPECT_GE(part.y, 0);
      EXPECT_LE(part.x + part.width, screen.x + 0.01f);
      EXPECT_LE(part.y + part.height, screen.y + 0.01f);
    }
    EXPECT_LT(layout.close.y + layout.close.height, layout.advert.y) << "the close button is not on the advert";
  }
}

struct PanelPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  // Counts pixels in the box from (x0, y0) up to but not including (x1, y1). Each channel may
  // differ by up to 11, so a red of 31 accepts 20 to 42. The box must lie inside a loaded picture,
  // which is why callers first assert that rgb is not empty.
  [[nodiscard]] int Count(int x0, int y0, int x1, int y1, int r, int g, int b) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
        count += std::abs(p[0] - r) < 12 && std::abs(p[1] - g) < 12 && std::abs(p[2] - b) < 12;
      }
    }
    return count;
  }
};

/// The fixture's game after `frames` frames; `script` (JSON), when given, is played from the start.
PanelPicture Shoot(int frames, const std::string& script = "") {
  const fs::path work = fs::path(::testing::TempDir()) / ("critlets-adpanel-" + std::to_string(::getpid()));
  // Clearing the folder first keeps a picture or saved data from an earlier call out of this one.
  fs::remove_all(work);
  fs::create_directories(work);
  std::string input;
  if (!script.empty()) {
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the command reads it.
    std::ofstream(work / "input.json") << script;
    input = " --input '" + (work / "input.json").string() + "'";
  }
  const std::string command = testing_support::CritletsCommand() + " play --content '" + CRITLETS_SOURCE_DIR +
                              "/tests/fixtures/ads' --data-dir '" + (work / "data").string() + "' --screenshot '" +
                              (work / "shot.png").string() + "' --ads load=0.5,length=5 --frames " +
                              std::to_string(frames) + input + " > '" + (work / "log.txt").string() + "' 2>&1";
  PanelPicture picture;
  // Failure is reported as a picture with empty rgb, here and when the image cannot be loaded.
  if (std::system(command.c_str()) != 0) return picture;
  int channels = 0;
  // The last argument asks for three channels whatever the file holds, which is what the copy
  // below and Count rely on. The file's own channel count is not used.
  unsigned char* pixels = stbi_load((work / "shot.png").string().c_str(), &picture.width, &picture.height, &channels, 3);
  if (pixels) {
    picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(picture.width * picture.height * 3));
    stbi_image_free(pixels);
  }
  fs::remove_all(work);
  return picture;
}

TEST(AdPanelPictureTest, TheInterstitialCoversTheGameAndTheBannerSitsAtTheBottom) {
  // The fixture's client shows an interstitial after 5 s of play.
  const PanelPicture before = Shoot(90);
  // The two frame counts fall on either side of the interstitial's start. Each call is a separate
  // run with fresh data.
  const PanelPicture during = Shoot(420);
  ASSERT_FALSE(before.rgb.empty());
  ASSERT_FALSE(during.rgb.empty());
  const int bannerBlack = before.Count(0, 920, 540, 950, 0, 0, 0);
  // The box holds 540 * 30 = 16200 pixels and more than 10800 must be black, so up to a third may
  // have other colours.
  EXPECT_GT(bannerBlack, 540 * 20) << "the banner strip";
  EXPECT_EQ(before.Count(100, 200, 440, 600, 31, 158, 137), 0) << "no advert yet";
  // Of the 340 * 400 = 136000 pixels in the box, more than 122400 must have the card's colour.
  EXPECT_GT(during.Count(100, 200, 440, 600, 31, 158, 137), 340 * 400 * 9 / 10) << "the advert card fills the middle";
}

TEST(AdPanelPictureTest, AScriptedTapOnTheCloseButtonClosesTheAdvert) {
  const glm::vec2 close = AdPanel::LayoutFor(kScreen).close.Center();
  // The tap comes 20 frames before the picture is taken. The test above finds the advert still up
  // at frame 420 without a tap, so its absence here is the tap's doing.
  const std::string tap = R"({"events": [{"frame": 400, "type": "tap", "position": [)" + std::to_string(close.x) + ", " +
                          std::to_string(close.y) + "]}]}";
  const PanelPicture closed = Shoot(420, tap);
  ASSERT_FALSE(closed.rgb.empty());
  EXPECT_EQ(closed.Count(100, 200, 440, 600, 31, 158, 137), 0) << "the tap closed the advert that covered the game";
}

}  // namespace
