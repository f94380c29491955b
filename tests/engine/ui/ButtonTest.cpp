/*
 * Drives a button with simulated pointer input and checks when a click counts, how the image is
 * tinted and what happens when the image or the button itself is destroyed. The fixture binds a
 * counting handler to the button and starts the scene, so the tests change a running button. Input
 * calls take effect in the next stepped frame, which is why a step stands between an input and its
 * check. The shared probe counts the clicks that reached the bindings.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Objects.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
using ui_test::UiTest;

class ButtonTest : public UiTest {
 protected:
  ButtonTest() {
    rect = &MakeRect("Fight", nullptr, {0, -400}, {400, 160});
    rect->GetGameObject().AddComponent<Image>();
    button = &rect->GetGameObject().AddComponent<Button>();
    button->onClick.push_back(Bind("Count"));
    context.Start();
  }
  [[nodiscard]] glm::vec2 Center() const { return CenterOf(*rect); }
  // Screen y grows downward, so this point is 200 pixels above the centre. The button is 160 units
  // high, 80 pixels on this canvas, and reaches only 40 pixels up.
  [[nodiscard]] glm::vec2 Outside() const { return Center() + glm::vec2(0, -200); }

  RectTransform* rect = nullptr;
  Button* button = nullptr;
};

enum class Where { OnButton, Outside };

// One whole gesture and the number of clicks it must give. The pointer may leave the button
// between press and release, as long as both ends are on it.
struct GestureCase {
  const char* name;
  Where press;
  std::vector<Where> moves;  // one frame each, before the release
  Where release;
  PointerDevice device;
  bool interactable;
  int clicks;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same namespace as
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

const GestureCase kGestureCases[] = {
    {"MouseTap", Where::OnButton, {}, Where::OnButton, PointerDevice::Mouse, true, 1},
    {"TouchTap", Where::OnButton, {}, Where::OnButton, PointerDevice::Touch, true, 1},
    {"ReleasedElsewhere", Where::OnButton, {Where::Outside}, Where::Outside, PointerDevice::Mouse, true, 0},
    {"TouchReleasedElsewhere", Where::OnButton, {Where::Outside}, Where::Outside, PointerDevice::Touch, true, 0},
    {"PressedElsewhereReleasedOnIt", Where::Outside, {Where::OnButton}, Where::OnButton, PointerDevice::Mouse, true, 0},
    {"WanderedOffAndBack", Where::OnButton, {Where::Outside, Where::OnButton}, Where::OnButton, PointerDevice::Touch,
     true, 1},
    {"NotInteractable", Where::OnButton, {}, Where::OnButton, PointerDevice::Mouse, false, 0},
};

class ButtonGestureTest : public ButtonTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(ButtonGestureTest, ClickNeedsPressAndReleaseOnTheButton) {
  const GestureCase& c = GetParam();
  button->interactable = c.interactable;
  auto at = [&](Where w) { return w == Where::OnButton ? Center() : Outside(); };
  std::vector<glm::vec2> path;
  for (Where w : c.moves) path.push_back(at(w));
  // The release point closes the path, so WanderedOffAndBack presses on the button and then visits
  // Outside, OnButton and OnButton again.
  path.push_back(at(c.release));
  Gesture(at(c.press), path, c.device);
  context.StepFrames(3);
  EXPECT_EQ(probe->count, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Table, ButtonGestureTest, ::testing::ValuesIn(kGestureCases),
                         testing_support::CaseName);

TEST_F(ButtonTest, ClickRunsOnReleaseAndThePressedLookFollowsThePointer) {
  int listened = 0;
  // The check inside the listener fixes the order of the two kinds of handler. The listened count
  // is needed as well, because a listener that never ran would fail no check of its own.
  button->clicked.Add([&] {
    EXPECT_EQ(probe->count, 1) << "content bindings run before code listeners";
    ++listened;
  });
  Input::PointerDown(Center());
  context.StepFrame();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(probe->count, 0) << "a press alone is no click";
  Input::PointerMove(Outside());
  context.StepFrame();
  EXPECT_FALSE(button->IsPressed());
  Input::PointerMove(Center());
  context.StepFrame();
  EXPECT_TRUE(button->IsPressed());
  Input::PointerUp(Center());
  context.StepFrame();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(probe->count, 1);
  EXPECT_EQ(listened, 1);
}

TEST_F(ButtonTest, TargetImageIsTintedForTheState) {
  Image& image = *rect->GetGameObject().GetComponent<Image>();
  image.color = Color{1, 0, 0, 1};
  Input::PointerDown(Center());
  context.StepFrame();
  // The drawn colour is the image's colour times the state's tint. Green and blue are 0 in the
  // image, so they stay 0 whatever the tint, and red shows pressedColor.r alone.
  EXPECT_EQ(image.GetDrawColor(), (Color{button->pressedColor.r, 0, 0, 1}));
  Input::PointerUp(Center());
  context.StepFrame();
  EXPECT_EQ(image.GetDrawColor(), (Color{1, 0, 0, 1}));
  button->interactable = false;
  context.StepFrame();
  EXPECT_EQ(image.GetDrawColor().a, button->disabledColor.a);
}

TEST_F(ButtonTest, TheOwnImageIsFoundAgainAsImagesComeAndGo) {
  // Disabled first, so that the tint is there to be seen on the replacement image at the end.
  button->interactable = false;
  context.StepFrame();
  Image* image = rect->GetGameObject().GetComponent<Image>();
  EXPECT_EQ(button->GetTargetImage(), image);
  Destroy(*image);
  EXPECT_EQ(button->GetTargetImage(), nullptr) << "destroyed this frame";
  context.StepFrame();
  EXPECT_EQ(button->GetTargetImage(), nullptr);
  Image& fresh = rect->GetGameObject().AddComponent<Image>();
  context.StepFrame();
  EXPECT_EQ(button->GetTargetImage(), &fresh);
  EXPECT_EQ(fresh.GetDrawColor().a, button->disabledColor.a) << "the new image is tinted";
}

/// Destroys its own button when clicked, as a screen closing itself does.
class SelfCloser : public Component {
 public:
  static constexpr const char* TypeName = "SelfCloser";
  // Registers the method under the name that a HandlerBinding looks up.
  static void Declare(Fields<SelfCloser>& f) { f.Handler("Close", &SelfCloser::Close); }
  void Close() { Destroy(GetGameObject()); }
};

TEST_F(ButtonTest, ButtonDestroyedByItsOwnClickIsQuietlyGone) {
  rect->GetGameObject().AddComponent<SelfCloser>();
  HandlerBinding close;
  close.target = &rect->GetGameObject();
  close.component = SelfCloser::TypeName;
  close.handler = "Close";
  // Placed before the counting binding, so that one runs when the button is already marked
  // destroyed.
  button->onClick.insert(button->onClick.begin(), close);
  int listened = 0;
  button->clicked.Add([&] { ++listened; });
  Ref<Button> handle(button);
  // Taken before the tap, since the rectangle goes with the object and Center() may not be called
  // afterwards. The second tap uses the same point to show that nothing there answers any more.
  const glm::vec2 at = Center();
  Tap(at);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(probe->count, 1) << "the bindings after the closing one still run";
  EXPECT_EQ(listened, 0) << "listeners of a destroyed button hear nothing";
  Tap(at);
  EXPECT_EQ(probe->count, 1);
}

}  // namespace
