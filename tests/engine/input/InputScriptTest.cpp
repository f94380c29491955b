#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/fixtures/SceneTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
using testing_support::SceneTestContext;

InputScript MustParse(const std::string& json) {
  std::string error;
  std::optional<InputScript> script = InputScript::Parse(json, "test.json", error);
  EXPECT_TRUE(script.has_value()) << error;
  return script ? std::move(*script) : InputScript();
}

class InputScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input = &InstallInput(context.GetEngine());
    context.Start();
  }
  /// Steps `frames` frames and notes each frame's reading.
  template <class Fn>
  std::vector<std::string> Record(int frames, Fn read) {
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      context.StepFrame();
      seen.push_back(read());
    }
    return seen;
  }
  static std::string KeyState(Key key) {
    std::string s;
    if (Input::GetKey(key)) s += "H";
    if (Input::GetKeyDown(key)) s += "D";
    if (Input::GetKeyUp(key)) s += "U";
    return s.empty() ? "-" : s;
  }

  SceneTestContext context;
  InputSystem* input = nullptr;
};

TEST_F(InputScriptTest, KeyEventsFireInTheirFrames) {
  input->Play(MustParse(R"({"events": [
      {"frame": 3, "type": "keyDown", "key": "W"},
      {"frame": 5, "type": "keyUp", "key": "W"}]})"));
  const auto seen = Record(6, [] { return KeyState(Key::W); });
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "HD", "H", "U", "-"}));
  EXPECT_FALSE(input->IsScriptPlaying());
}

TEST_F(InputScriptTest, FramesCountFromTheStartOfPlayback) {
  context.StepFrames(10);
  input->Play(MustParse(R"({"events": [{"frame": 2, "type": "keyPress", "key": "F2"}]})"));
  const auto seen = Record(4, [] { return KeyState(Key::F2); });
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "HD", "U", "-"})) << "a press holds one frame unless told otherwise";
}

TEST_F(InputScriptTest, TimedEventFiresInTheFirstFrameThatReachesIt) {
  // At 1/60 s, 0.5 s is reached in frame 30; the hold of 2 frames ends in frame 32.
  input->Play(MustParse(R"({"events": [{"time": 0.5, "type": "keyPress", "key": "Space", "frames": 2}]})"));
  int downFrame = -1;
  int upFrame = -1;
  for (int frame = 1; frame <= 40; ++frame) {
    context.StepFrame();
    if (Input::GetKeyDown(Key::Space)) downFrame = frame;
    if (Input::GetKeyUp(Key::Space)) upFrame = frame;
  }
  EXPECT_EQ(downFrame, 30);
  EXPECT_EQ(upFrame, 32);
}

TEST_F(InputScriptTest, AxisIsHeldForItsDuration) {
  // 0.05 s at 1/60 s is 3 frames: held in frames 2, 3 and 4.
  input->Play(MustParse(R"({"events": [
      {"frame": 2, "type": "axis", "axis": "Horizontal", "value": -0.5, "duration": 0.05}]})"));
  const auto seen = Record(6, [] { return std::to_string(Input::GetAxis("Horizontal")); });
  const std::string held = std::to_string(-0.5f);
  const std::string zero = std::to_string(0.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{zero, held, held, held, zero, zero}));
}

TEST_F(InputScriptTest, PointerEventsDriveTouchesAndTheMouse) {
  input->Play(MustParse(R"({"events": [
      {"frame": 1, "type": "pointerDown", "position": [100, 800], "device": "touch", "finger": 4},
      {"frame": 2, "type": "pointerMove", "position": [100, 700], "device": "touch", "finger": 4},
      {"frame": 3, "type": "pointerUp", "position": [100, 700], "device": "touch", "finger": 4},
      {"frame": 4, "type": "tap", "position": [270, 480]},
      {"frame": 4, "type": "scroll", "delta": [0, -2]},
      {"frame": 5, "type": "text", "text": "250"}]})"));
  context.StepFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  context.StepFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, -100));
  context.StepFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  context.StepFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), glm::vec2(270, 480));
  EXPECT_EQ(Input::MouseScroll(), glm::vec2(0, -2));
  context.StepFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "a tap releases after one frame";
  EXPECT_EQ(Input::InputString(), "250");
}

TEST_F(InputScriptTest, ALayerOverTheGameTakesScriptedPressesBeforeTheGameSeesThem) {
  // As the desktop's advert panel does while it covers the screen: here it covers the top 100 pixels.
  std::vector<glm::vec2> taken;
  input->SetPressTaker([&](glm::vec2 position) {
    if (position.y >= 100) return false;
    taken.push_back(position);
    return true;
  });
  input->Play(MustParse(R"({"events": [
      {"frame": 1, "type": "tap", "position": [10, 50]},
      {"frame": 3, "type": "tap", "position": [10, 500]},
      {"frame": 5, "type": "pointerDown", "position": [20, 20], "device": "touch", "finger": 1},
      {"frame": 6, "type": "pointerMove", "position": [20, 300], "device": "touch", "finger": 1},
      {"frame": 7, "type": "pointerUp", "position": [20, 300], "device": "touch", "finger": 1},
      {"frame": 8, "type": "tap", "position": [30, 30], "device": "touch", "finger": 1}]})"));
  const std::vector<std::string> seen = Record(9, [] {
    std::string s = Input::GetMouseButtonDown(0) ? "D" : Input::GetMouseButtonUp(0) ? "U" : "-";
    return s + std::to_string(Input::TouchCount());
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"-0", "-0", "D0", "U0", "-0", "-0", "-0", "-0", "-0"}))
      << "only the press below the layer reaches the game, and a taken finger's move and lift stay with the layer";
  EXPECT_EQ(taken, (std::vector<glm::vec2>{{10, 50}, {20, 20}, {30, 30}}));
}

TEST_F(InputScriptTest, StoppingReleasesWhatTheScriptHolds) {
  input->Play(MustParse(R"({"events": [{"frame": 1, "type": "keyPress", "key": "D", "frames": 100}]})"));
  context.StepFrame();
  EXPECT_TRUE(Input::GetKey(Key::D));
  input->StopScript();
  context.StepFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::D));
  EXPECT_FALSE(input->IsScriptPlaying());
}

TEST_F(InputScriptTest, LoadReadsAFileAndNamesItInErrors) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "critlets_input_script";
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "good.json").string();
  std::ofstream(good) << R"({"description": "walk up", "events": [{"frame": 1, "type": "keyDown", "key": "W"}]})";
  std::string error;
  std::optional<InputScript> script = InputScript::Load(good, error);
  ASSERT_TRUE(script.has_value()) << error;
  EXPECT_EQ(script->Events().size(), 1u);
  EXPECT_EQ(script->Source(), good);

  const std::string missing = (dir / "missing.json").string();
  EXPECT_FALSE(InputScript::Load(missing, error).has_value());
  EXPECT_EQ(error, missing + ": cannot open the file");
}

// ---- Mistakes: each names the file, the field's path and the reason ----

struct ErrorCase {
  const char* name;
  const char* json;
  const char* error;  // the whole message, or its start when it ends in "..."
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

const ErrorCase kErrorCases[] = {
    {"InvalidJson", R"({"events": [)", "walk.json: invalid JSON: parse error..."},
    {"NotAnObject", R"([])", R"(walk.json: expected an object with "events", got array)"},
    {"MissingEvents", R"({})", "walk.json: events: required field missing"},
    {"EventsNotAList", R"({"events": {}})", "walk.json: events: expected array, got object"},
    {"UnknownTopField", R"({"events": [], "speed": 2})",
     R"(walk.json: speed: unknown field (a script has "events" and "description"))"},
    {"EventNotAnObject", R"({"events": [3]})", "walk.json: events[0]: expected object, got integer"},
    {"MissingType", R"({"events": [{"frame": 1}]})", "walk.json: events[0].type: required field missing..."},
    {"UnknownType", R"({"events": [{"frame": 1, "type": "jump"}]})", R"(walk.json: events[0].type: unknown type "jump"...)"},
    {"MissingMoment", R"({"events": [{"type": "keyDown", "key": "W"}]})",
     R"(walk.json: events[0]: needs "frame" (from 1) or "time" (seconds))"},
    {"BothMoments", R"({"events": [{"frame": 1, "time": 0, "type": "keyDown", "key": "W"}]})",
     R"(walk.json: events[0]: give "frame" or "time", not both)"},
    {"FrameZero", R"({"events": [{"frame": 0, "type": "keyDown", "key": "W"}]})",
     "walk.json: events[0].frame: must be from 1 to..."},
    {"FrameNotInteger", R"({"events": [{"frame": 1.5, "type": "keyDown", "key": "W"}]})",
     "walk.json: events[0].frame: expected integer, got number"},
    {"NegativeTime", R"({"events": [{"time": -1, "type": "keyDown", "key": "W"}]})",
     "walk.json: events[0].time: must be 0 seconds or later"},
    {"UnknownKey", R"({"events": [{"frame": 1, "type": "keyDown", "key": "W"}, {"frame": 2, "type": "keyUp", "key": "Spcae"}]})",
     R"(walk.json: events[1].key: unknown key "Spcae"...)"},
    {"KeyNotAString", R"({"events": [{"frame": 1, "type": "keyDown", "key": 5}]})",
     "walk.json: events[0].key: expected string, got integer"},
    {"MisspelledField", R"({"events": [{"frame": 1, "type": "tap", "positon": [1, 2]}]})",
     R"(walk.json: events[0].positon: unknown field for "tap")"},
    {"MissingPosition", R"({"events": [{"frame": 1, "type": "pointerDown"}]})",
     "walk.json: events[0].position: required field missing"},
    {"PositionCoordinateNotANumber", R"({"events": [{"frame": 1, "type": "tap", "position": [1, "2"]}]})",
     "walk.json: events[0].position[1]: expected number, got string"},
    {"UnknownDevice", R"({"events": [{"frame": 1, "type": "tap", "position": [1, 2], "device": "pen"}]})",
     R"(walk.json: events[0].device: unknown device "pen"; use "mouse" or "touch")"},
    {"FingerOnTheMouse", R"({"events": [{"frame": 1, "type": "tap", "position": [1, 2], "finger": 1}]})",
     R"(walk.json: events[0].finger: only touch pointers have a finger; add "device": "touch")"},
    {"MouseButtonOutOfRange", R"({"events": [{"frame": 1, "type": "pointerDown", "position": [1, 2], "button": 3}]})",
     "walk.json: events[0].button: must be from 0 to 2, got 3"},
    {"AxisWithoutHold", R"({"events": [{"frame": 1, "type": "axis", "axis": "Vertical", "value": 1}]})",
     R"(walk.json: events[0]: needs "frames" or "duration" for how long it is held)"},
    {"AxisValueOutOfRange", R"({"events": [{"frame": 1, "type": "axis", "axis": "Vertical", "value": 2, "frames": 3}]})",
     "walk.json: events[0].value: must be from -1 to 1"},
    {"UnknownAxis", R"({"events": [{"frame": 1, "type": "axis", "axis": "Up", "value": 1, "frames": 3}]})",
     R"(walk.json: events[0].axis: unknown axis "Up"; use "Horizontal" or "Vertical")"},
    {"ZeroDuration", R"({"events": [{"frame": 1, "type": "keyPress", "key": "E", "duration": 0}]})",
     "walk.json: events[0].duration: must be above 0 seconds"},
    {"HoldTwice", R"({"events": [{"frame": 1, "type": "keyPress", "key": "E", "duration": 1, "frames": 2}]})",
     R"(walk.json: events[0]: give "frames" or "duration", not both)"},
    {"TextNotAString", R"({"events": [{"frame": 1, "type": "text", "text": 12}]})",
     "walk.json: events[0].text: expected string, got integer"},
};

class InputScriptErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(InputScriptErrorTest, MistakeIsReportedWithItsPath) {
  const ErrorCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(InputScript::Parse(c.json, "walk.json", error).has_value());
  const std::string expected = c.error;
  if (expected.size() > 3 && expected.ends_with("...")) {
    const std::string start = expected.substr(0, expected.size() - 3);
    EXPECT_TRUE(error.starts_with(start)) << "got: " << error << "\nexpected it to start with: " << start;
  } else {
    EXPECT_EQ(error, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, InputScriptErrorTest, ::testing::ValuesIn(kErrorCases),
                         testing_support::CaseName);

}  // namespace
