// The screenshot command end to end: the fixture scene drawn off screen into a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stb/stb_image.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/fixtures/CritletsCommand.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Quoted;
using testing_support::ReadAll;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  // Rows are stored top to bottom without padding, three bytes a pixel: in a picture 270 wide,
  // (10, 2) starts at (2 * 270 + 10) * 3 = 1650. Nothing is range-checked, so x and y must lie
  // inside the picture.
  [[nodiscard]] const unsigned char* At(int x, int y) const { return &rgb[static_cast<std::size_t>((y * width + x) * 3)]; }
};

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    work = fs::path(::testing::TempDir()) / ("critlets-screenshot-" + std::to_string(::getpid()));
    // Leftovers of an earlier run with the same id would let an old PNG pass for a new one;
    // removing a folder that is not there is no error.
    fs::remove_all(work);
    fs::create_directories(work);
  }
  void TearDown() override { fs::remove_all(work); }

  /// Runs the command; the picture is empty when it failed (the log says why).
  Picture Shoot(const std::string& arguments, int& exitCode, std::string& log) {
    const fs::path png = work / "shot.png";
    // Paths are quoted, but the arguments go in as they are so that the shell splits them into
    // separate options. Both output streams end up in the log.
    const std::string command = testing_support::CritletsCommand() + " play --content " +
                                Quoted(CRITLETS_DESKTOP_FIXTURE) + " --data-dir " + Quoted(work / "data") +
                                " --screenshot " + Quoted(png) + " " + arguments + " > " + Quoted(work / "log.txt") +
                                " 2>&1";
    // This is the status from std::system, zero when the command succeeded; it is compared only
    // with zero.
    exitCode = std::system(command.c_str());
    log = ReadAll(work / "log.txt");
    Picture picture;
    int channels = 0;
    // Asking for 3 channels makes stb_image convert to RGB whatever the file holds; channels
    // receives the file's own count and is not used further.
    unsigned char* pixels = stbi_load(png.string().c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) return Picture{};
    // The pixels are copied so that stb's buffer can be freed here and the picture owns its data.
    picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(picture.width * picture.height * 3));
    stbi_image_free(pixels);
    return picture;
  }

  fs::path work;
};

TEST_F(ScreenshotTest, TheFixtureSceneIsDrawnAtTheAskedSizeWithWorldAndInterface) {
  int exitCode = -1;
  std::string log;
  const Picture picture = Shoot("--size 270x480 --frames 20", exitCode, log);
  ASSERT_EQ(exitCode, 0) << log;
  ASSERT_FALSE(picture.rgb.empty()) << "no readable PNG was written; the command said: " << log;
  EXPECT_EQ(picture.width, 270);
  EXPECT_EQ(picture.height, 480);

  std::set<unsigned int> colours;
  int islandGreen = 0;   // the island disc, lit
  int buttonOrange = 0;  // the Play button in the lower half
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const unsigned char* p = picture.At(x, y);
      // Red, green and blue are packed into one number, so the set counts distinct colours.
      colours.insert(static_cast<unsigned int>(p[0] << 16 | p[1] << 8 | p[2]));
      // Green is judged by its lead over red and blue, not by an exact value, so shaded parts of
      // the island count too.
      if (p[1] > p[0] + 20 && p[1] > p[2] + 40) ++islandGreen;
      if (y > picture.height / 2 && p[0] > 200 && p[1] > 110 && p[1] < 200 && p[2] < 110) ++buttonOrange;
    }
  }
  EXPECT_GE(colours.size(), 40u) << "a blank or nearly blank picture: shapes, shading and text give many colours";
  // A tenth of 270 x 480 is 12960 pixels.
  EXPECT_GT(islandGreen, picture.width * picture.height / 10) << "the island should cover a good part of the view";
  EXPECT_GT(buttonOrange, 1000) << "the Play button of the screen canvas should show";
}

TEST_F(ScreenshotTest, AMissingContentFolderFailsWithAMessage) {
  const std::string command = testing_support::CritletsCommand() + " play --content " + Quoted(work / "nowhere") +
                              " --data-dir " + Quoted(work / "data") + " --screenshot " + Quoted(work / "shot.png") +
                              " > " + Quoted(work / "log.txt") + " 2>&1";
  // Failure must show in three ways: a non-zero status, a message in the log and no picture left
  // behind.
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_NE(ReadAll(work / "log.txt").find("critlets:"), std::string::npos) << ReadAll(work / "log.txt");
  EXPECT_FALSE(fs::exists(work / "shot.png"));
}

}  // namespace
