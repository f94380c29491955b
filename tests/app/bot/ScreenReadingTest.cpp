// What the bot reads off the screen: the pressable buttons, found once per held look.
#include <gtest/gtest.h>

#include <vector>

#include "app/bot/ScreenReading.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using namespace engine;

// Each test builds its buttons on the fixture's own canvas and then calls context.Start itself, so
// the objects made before that call are in place when the scene starts.
class ScreenReadingTest : public ui_test::UiTest {
 protected:
  // The Image and the Button share one 200 by 200 object. Centres 600 apart, as with Left and
  // Right, leave the two buttons clear of each other.
  Button& MakeButton(const char* name, glm::vec2 at) {
    RectTransform& rect = MakeRect(name, nullptr, at, {200, 200});
    rect.GetGameObject().AddComponent<Image>();
    return rect.GetGameObject().AddComponent<Button>();
  }
};

TEST_F(ScreenReadingTest, PressableButtonsAreFoundAgainForEveryNewLook) {
  Button& left = MakeButton("Left", {-300, 0});
  Button& right = MakeButton("Right", {300, 0});
  context.Start();
  const std::vector<Button*> both{&left, &right};
  EXPECT_EQ(app::PressableButtons(), both);

  right.GetGameObject().SetActive(false);
  EXPECT_EQ(app::PressableButtons(), std::vector<Button*>{&left}) << "each call outside a hold is a look of its own";

  // Placed and sized exactly like Right, but without a Button, so it can take presses and never be
  // listed itself.
  GameObject& cover = MakeRect("Cover", nullptr, {300, 0}, {200, 200}).GetGameObject();
  cover.AddComponent<Image>();
  // Right is active again before the look, so its absence from the list below can only come from
  // the cover.
  right.GetGameObject().SetActive(true);
  {
    const UiSystem::Still still(Ui());
    const uint64_t hold = UiSystem::Still::Current();
    EXPECT_NE(hold, 0u);
    EXPECT_EQ(app::PressableButtons(), std::vector<Button*>{&left}) << "the cover over the right button takes its presses";
    {
      const UiSystem::Still nested(Ui());
      EXPECT_EQ(UiSystem::Still::Current(), hold) << "a nested hold is the same look";
      EXPECT_EQ(app::PressableButtons(), std::vector<Button*>{&left});
    }
  }
  EXPECT_EQ(UiSystem::Still::Current(), 0u);

  // The first hold's list was Left alone. If that list outlived its hold, the comparison with both
  // buttons would fail.
  Destroy(cover);
  const UiSystem::Still still(Ui());
  EXPECT_EQ(app::PressableButtons(), both) << "a new hold looks again";
}

}  // namespace
