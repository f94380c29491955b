/*
 * Exercises input through the static Input calls: a test feeds raw changes, steps a frame, then
 * reads what that frame shows. Fed changes wait for the next frame to begin, so a read placed
 * between a feed and a step still gives the old state. One table lists feeds with the readings
 * expected frame by frame and runs for a key and for a mouse button; a second covers the keyboard
 * axes. The fixture installs the system into a fresh context, while the last test leaves that out
 * to pin down what reads give without a system.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/fixtures/SceneTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
using testing_support::SceneTestContext;

class InputSystemTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the system is in the engine before the test calls Start. Tests
  // call Start themselves.
  void SetUp() override { InstallInput(context.GetEngine()); }
  SceneTestContext context;
};

// ---- Edges: a table of what is fed before each frame and what that frame reads ----

enum class Feed { None, Press, Release, Tap, DoubleTap, ReleaseThenPress, PressAgain };
enum class Device { Keyboard, MouseButton };
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Device.
// It makes a failing case print a word.
void PrintTo(Device d, std::ostream* os) { *os << (d == Device::Keyboard ? "keyboard" : "mouse button"); }

// Both vectors need the same length: the test takes one reading per feed and compares the two
// lists whole.
struct EdgeCase {
  const char* name;
  std::vector<Feed> feeds;      // before frame 1, 2, ...
  std::vector<std::string> expected;  // per frame: "H" held, "D" down, "U" up, "-" nothing, e.g. "HD"
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

// Everything one call feeds arrives before the same frame, so the order of the set calls matters.
// Tap ends with the key up, just as if nothing had happened, and only the waiting changes tell the
// two apart. Press and PressAgain feed the same thing; the second name tells the reader of a row
// that the key is already down.
void Apply(Device device, Feed feed) {
  auto set = [&](bool pressed) {
    if (device == Device::Keyboard) {
      Input::SetKey(Key::Space, pressed);
    } else {
      Input::SetMouseButton(0, pressed);
    }
  };
  switch (feed) {
    case Feed::None: break;
    case Feed::Press: set(true); break;
    case Feed::Release: set(false); break;
    case Feed::Tap: set(true); set(false); break;
    case Feed::DoubleTap: set(true); set(false); set(true); set(false); break;
    case Feed::ReleaseThenPress: set(false); set(true); break;
    case Feed::PressAgain: set(true); break;
  }
}

// Letters are appended in the fixed order H, D, U, so an expected string must use that order too.
// A quiet frame gives "-" rather than an empty string, which keeps it visible in failure output.
std::string Read(Device device) {
  const bool held = device == Device::Keyboard ? Input::GetKey(Key::Space) : Input::GetMouseButton(0);
  const bool down = device == Device::Keyboard ? Input::GetKeyDown(Key::Space) : Input::GetMouseButtonDown(0);
  const bool up = device == Device::Keyboard ? Input::GetKeyUp(Key::Space) : Input::GetMouseButtonUp(0);
  std::string s;
  if (held) s += "H";
  if (down) s += "D";
  if (up) s += "U";
  return s.empty() ? "-" : s;
}

// A frame shows at most one change of a key, and the rest wait for later frames. DoubleTap feeds
// four changes before frame 1, which read as HD, U, HD, U over frames 1 to 4, with "-" in frame 5.
// ReleaseThenPress before frame 2 likewise gives U in frame 2 and HD in frame 3, though nothing is
// fed before frame 3.
const EdgeCase kEdgeCases[] = {
    {"HeldAcrossFrames", {Feed::Press, Feed::None, Feed::None, Feed::Release, Feed::None}, {"HD", "H", "H", "U", "-"}},
    {"TapBetweenFramesIsStillSeen", {Feed::Tap, Feed::None, Feed::None}, {"HD", "U", "-"}},
    {"ReleaseAndPressAgainShowsBothEdges", {Feed::Press, Feed::ReleaseThenPress, Feed::None, Feed::None},
     {"HD", "U", "HD", "H"}},
    {"PressingWhileHeldIsNoNewEdge", {Feed::Press, Feed::PressAgain, Feed::None}, {"HD", "H", "H"}},
    {"ReleaseWithoutPressIsNothing", {Feed::Release, Feed::None}, {"-", "-"}},
    // Quiet frames latch nothing: what comes after them is still seen, and changes still waiting
    // after a frame keep the next frames latching.
    {"ChangesAfterQuietFramesAreSeen", {Feed::None, Feed::None, Feed::Tap, Feed::None, Feed::None, Feed::Press, Feed::None},
     {"-", "-", "HD", "U", "-", "HD", "H"}},
    {"TwoTapsBetweenFramesShowFourEdges", {Feed::DoubleTap, Feed::None, Feed::None, Feed::None, Feed::None},
     {"HD", "U", "HD", "U", "-"}},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from InputSystemTest.
class InputEdgeTest : public InputSystemTest,
                      public ::testing::WithParamInterface<std::tuple<Device, EdgeCase>> {};

// A reading is taken after every step, including those with no feed, so an edge that lasts too
// long fails as well as one that is lost.
TEST_P(InputEdgeTest, EachChangeIsSeenForExactlyOneFrame) {
  const auto& [device, edge] = GetParam();
  context.Start();
  std::vector<std::string> seen;
  for (Feed feed : edge.feeds) {
    Apply(device, feed);
    context.StepFrame();
    seen.push_back(Read(device));
  }
  EXPECT_EQ(seen, edge.expected);
}

// Combine crosses 2 devices with 7 rows, giving 14 tests that hold keys and mouse buttons to the
// same rules.
INSTANTIATE_TEST_SUITE_P(Table, InputEdgeTest,
                         ::testing::Combine(::testing::Values(Device::Keyboard, Device::MouseButton),
                                            ::testing::ValuesIn(kEdgeCases)),
                         [](const auto& testInfo) {
                           // Test names must be unique within the suite, and each row runs once
                           // per device. The prefix keeps them apart, as in Key_HeldAcrossFrames
                           // and Mouse_HeldAcrossFrames.
                           return std::string(std::get<0>(testInfo.param) == Device::Keyboard ? "Key_" : "Mouse_") +
                                  std::get<1>(testInfo.param).name;
                         });

TEST_F(InputSystemTest, FedStateIsOnlySeenAfterTheNextFrameBegins) {
  context.Start();
  Input::SetKey(Key::W, true);
  EXPECT_FALSE(Input::GetKey(Key::W)) << "feeding between frames must not change what this frame reads";
  context.StepFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
}

// ---- Axes ----

struct AxisCase {
  const char* name;
  // Pressed together before the single frame that is read.
  std::vector<Key> held;
  float horizontal;
  float vertical;
};

void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

// A with D gives -1 + 1 = 0. W with UpArrow gives 1, not 2, because both stand for the same
// direction. D with W gives (1, 1), which is not scaled back to length 1, so callers that want
// equal speed on diagonals must normalise it themselves.
const AxisCase kAxisCases[] = {
    {"Nothing", {}, 0, 0},
    {"D", {Key::D}, 1, 0},
    {"A", {Key::A}, -1, 0},
    {"RightArrow", {Key::RightArrow}, 1, 0},
    {"LeftArrow", {Key::LeftArrow}, -1, 0},
    {"W", {Key::W}, 0, 1},
    {"S", {Key::S}, 0, -1},
    {"UpArrow", {Key::UpArrow}, 0, 1},
    {"DownArrow", {Key::DownArrow}, 0, -1},
    {"OppositeKeysCancel", {Key::A, Key::D}, 0, 0},
    {"LetterAndArrowDoNotAdd", {Key::W, Key::UpArrow}, 0, 1},
    {"DiagonalIsRaw", {Key::D, Key::W}, 1, 1},
    {"OtherKeysDoNothing", {Key::Space, Key::Q}, 0, 0},
};

class InputAxisTest : public InputSystemTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(InputAxisTest, KeyboardAxesFromArrowsAndWasd) {
  const AxisCase& c = GetParam();
  context.Start();
  for (Key key : c.held) Input::SetKey(key, true);
  context.StepFrame();
  // Exact comparison works here because the keys yield only the whole values -1, 0 and 1.
  EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
  EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
  for (Key key : c.held) Input::SetKey(key, false);
  context.StepFrame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "raw axes drop to 0 at once, without smoothing";
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, InputAxisTest, ::testing::ValuesIn(kAxisCases),
                         testing_support::CaseName);

TEST_F(InputSystemTest, AxisOverrideAddsToKeysWithinRangeAndUnknownAxesReadZero) {
  context.Start();
  // Overrides are set on the system object itself. The pointer is not null because the fixture has
  // installed a system.
  InputSystem& input = *Input::System();
  input.SetAxisOverride("Horizontal", -0.25f);
  context.StepFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.25f);
  // Key and override are summed before the limit: -1 + -0.25 = -1.25, which is cut to -1.
  Input::SetKey(Key::A, true);
  context.StepFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f) << "limited to -1..1";
  // Both contributions are taken away before the next step, so a leftover of either would show as
  // a value other than 0.
  input.ClearAxisOverride("Horizontal");
  Input::SetKey(Key::A, false);
  context.StepFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Wheel"), 0.0f);
}

// ---- Touches ----

TEST_F(InputSystemTest, TouchGoesThroughBeganMovedStationaryEnded) {
  context.Start();
  Input::BeginTouch(7, {100, 200});
  context.StepFrame();
  // ASSERT rather than EXPECT: without a touch, the checks on index 0 below would only describe a
  // default one.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 200));

  // The delta is measured from the position of the previous frame: 110 - 100 = 10 and 180 - 200 =
  // -20.
  Input::MoveTouch(7, {110, 180});
  context.StepFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, -20));

  // Nothing is fed here. The finger is still down, so the touch stays listed with its delta back
  // at zero.
  context.StepFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));

  Input::EndTouch(7, {110, 180});
  context.StepFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

  context.StepFrame();
  EXPECT_EQ(Input::TouchCount(), 0) << "an ended touch is shown for one frame only";
}

TEST_F(InputSystemTest, QuickTapBetweenFramesShowsBeganThenEnded) {
  context.Start();
  Input::BeginTouch(0, {50, 60});
  // The end is fed before the beginning has been shown. It is held back one frame, so code that
  // looks for Began still gets it, and the end position (52, 60) appears only together with Ended.
  Input::EndTouch(0, {52, 60});
  context.StepFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(50, 60)) << "Began shows where the finger came down";
  context.StepFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(52, 60));
  context.StepFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputSystemTest, TwoFingersKeepTheirIdsInBeginOrder) {
  context.Start();
  // Ids 3 and 1 come in descending order, so a list sorted by id would fail the index checks
  // below.
  Input::BeginTouch(3, {10, 10});
  Input::BeginTouch(1, {20, 20});
  context.StepFrame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  Input::EndTouch(3, {10, 10});
  // The first step shows finger 3 as Ended and the second drops it. Only then does finger 1 move
  // up from index 1 to index 0, so an index does not identify a finger across frames; fingerId
  // does.
  context.StepFrame();
  context.StepFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range reads a default touch";
}

// ---- Mouse position, motion, scroll, text ----

TEST_F(InputSystemTest, MouseDeltaIsTheMovementOfThisFrameAndTheFirstPositionIsNoJump) {
  context.Start();
  Input::SetMousePosition({300, 400});
  context.StepFrame();
  EXPECT_EQ(Input::MousePosition(), glm::vec2(300, 400));
  EXPECT_EQ(Input::MouseDelta(), glm::vec2(0, 0)) << "the first known position is not a movement";
  // Only the last position before the frame counts: from (300, 400) to (320, 395) is (20, -5). The
  // point in between leaves no trace.
  Input::SetMousePosition({310, 390});
  Input::SetMousePosition({320, 395});
  context.StepFrame();
  EXPECT_EQ(Input::MouseDelta(), glm::vec2(20, -5));
  Input::AddMouseMotion({4, 3});  // a locked cursor moves without a position
  context.StepFrame();
  EXPECT_EQ(Input::MouseDelta(), glm::vec2(4, 3));
  EXPECT_EQ(Input::MousePosition(), glm::vec2(320, 395));
  context.StepFrame();
  EXPECT_EQ(Input::MouseDelta(), glm::vec2(0, 0));
}

TEST_F(InputSystemTest, ScrollAndTypedTextLastOneFrame) {
  context.Start();
  // Feeds before one frame add up: scroll 1 + 2 = 3, and text is joined in the order it was fed.
  Input::AddScroll({0, 1});
  Input::AddScroll({0, 2});
  Input::AddText("12");
  Input::AddText("5");
  context.StepFrame();
  EXPECT_EQ(Input::MouseScroll(), glm::vec2(0, 3));
  EXPECT_EQ(Input::InputString(), "125");
  context.StepFrame();
  EXPECT_EQ(Input::MouseScroll(), glm::vec2(0, 0));
  EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputSystemTest, UnifiedPointerDrivesMouseOrTouch) {
  context.Start();
  // Without a device the pointer drives mouse button 0 and the mouse position; with Touch it
  // drives the finger of the given id. Both are down at once here, which shows that neither
  // disturbs the other.
  Input::PointerDown({40, 50});
  Input::PointerDown({60, 70}, PointerDevice::Touch, 2);
  context.StepFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), glm::vec2(40, 50));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  // A release carries a position as well, so the mouse ends at (45, 55) without a separate
  // SetMousePosition.
  Input::PointerUp({45, 55});
  Input::PointerUp({60, 70}, PointerDevice::Touch, 2);
  context.StepFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::MousePosition(), glm::vec2(45, 55));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputSystemTest, ReleaseAllLetsGoOfEverything) {
  context.Start();
  Input::SetKey(Key::W, true);
  Input::SetMouseButton(1, true);
  Input::BeginTouch(0, {1, 1});
  context.StepFrame();
  // The releases are seen in the next frame as normal up edges and an Ended touch, so code waiting
  // for a release gets one instead of finding the state silently cleared.
  Input::System()->ReleaseAll();
  context.StepFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// No frame is stepped here: cursor requests can be read back at once, unlike fed keys and buttons.
// The starting state is unlocked and visible.
TEST_F(InputSystemTest, CursorRequestsAreRecordedForTheDesktop) {
  EXPECT_FALSE(Input::IsCursorLocked());
  EXPECT_TRUE(Input::IsCursorVisible());
  Input::SetCursorLocked(true);
  Input::SetCursorVisible(false);
  EXPECT_TRUE(Input::IsCursorLocked());
  EXPECT_FALSE(Input::IsCursorVisible());
}

TEST_F(InputSystemTest, InstallingTwiceKeepsOneSystem) {
  // SetUp has already installed a system, so this is the second call. Comparing addresses shows
  // that the returned reference is the system in use.
  InputSystem& again = InstallInput(context.GetEngine());
  EXPECT_EQ(&again, Input::System());
}

// A plain TEST, since the fixture would install a system. It expects a null System(), so a system
// installed by an earlier test in the same process must not outlast its context.
TEST(InputWithoutSystemTest, ReadsAreEmptyAndFeedsAreDropped) {
  SceneTestContext context;
  context.Start();
  Input::SetKey(Key::W, true);
  Input::PointerDown({10, 10});
  context.StepFrame();
  EXPECT_EQ(Input::System(), nullptr);
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
