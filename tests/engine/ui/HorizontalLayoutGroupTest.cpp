#include "engine/ui/HorizontalLayoutGroup.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/Objects.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine;
using ui_test::UiTest;

// The row is 1000 units wide, centred on the 1080-unit canvas: its left edge is 40 units (20 pixels) in.
constexpr float kRowLeftPixels = 20;
constexpr float kPixelsPerUnit = 0.5f;

class RowTest : public UiTest {
 protected:
  RowTest() {
    row = &MakeRect("Row", nullptr, {0, 0}, {1000, 200});
    layout = &row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 10;
  }
  RectTransform& Child(const char* name, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
    RectTransform& rect = MakeRect(name, &row->GetGameObject(), {300, 300}, size, {1, 1});
    rect.pivot = pivot;
    return rect;
  }
  /// Left edges in row units, from the drawn screen rectangles.
  static std::vector<float> LeftEdges(const std::vector<RectTransform*>& rects) {
    std::vector<float> edges;
    for (const RectTransform* rect : rects) edges.push_back((rect->GetScreenRect().x - kRowLeftPixels) / kPixelsPerUnit);
    return edges;
  }

  RectTransform* row = nullptr;
  HorizontalLayoutGroup* layout = nullptr;
};

struct AlignmentCase {
  const char* name;
  RowAlignment alignment;
  float padding;
  std::vector<float> lefts;  // of children 100, 200 and 100 wide, 10 apart (420 in all)
};

void PrintTo(const AlignmentCase& c, std::ostream* os) { *os << c.name; }

class RowAlignmentTest : public RowTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(RowAlignmentTest, ChildrenStandSideBySideFromTheAlignedEdge) {
  const AlignmentCase& c = GetParam();
  layout->alignment = c.alignment;
  layout->padding = c.padding;
  // Pivots differ: the row places the rectangles, not their pivots.
  std::vector<RectTransform*> rects = {&Child("A", {100, 80}), &Child("B", {200, 120}, {0, 1}), &Child("C", {100, 80}, {1, 0})};
  context.Start();
  context.StepFrame();
  const std::vector<float> lefts = LeftEdges(rects);
  ASSERT_EQ(lefts.size(), c.lefts.size());
  for (std::size_t i = 0; i < lefts.size(); ++i) EXPECT_NEAR(lefts[i], c.lefts[i], 0.01f) << "child " << i;
  for (const RectTransform* rect : rects) {
    EXPECT_NEAR(rect->GetScreenRect().Center().y, row->GetScreenRect().Center().y, 0.01f) << "centred in the row's height";
  }
}

const AlignmentCase kAlignmentCases[] = {
    {"Left", RowAlignment::Left, 20, {20, 130, 340}},
    {"CentreIgnoresPadding", RowAlignment::Center, 20, {290, 400, 610}},
    {"Right", RowAlignment::Right, 20, {560, 670, 880}},
};

INSTANTIATE_TEST_SUITE_P(Table, RowAlignmentTest, ::testing::ValuesIn(kAlignmentCases),
                         testing_support::CaseName);

TEST_F(RowTest, HiddenChildrenLeaveNoGapAndNewOnesArePlacedBeforeTheFrameIsDrawn) {
  RectTransform& first = Child("First", {100, 80});
  RectTransform& hidden = Child("Hidden", {100, 80});
  hidden.GetGameObject().SetActive(false);
  context.Start();
  context.StepFrame();
  // A card created during play, as the HUD makes one for each new team member.
  RectTransform& late = Child("Late", {150, 80});
  context.StepFrame();
  EXPECT_EQ(LeftEdges({&first, &late}), (std::vector<float>{0, 110}));
  hidden.GetGameObject().SetActive(true);
  context.StepFrame();
  EXPECT_EQ(LeftEdges({&first, &hidden, &late}), (std::vector<float>{0, 110, 220}));
}

// The row keeps its list of children between frames: each change to who is in it shows in the next layout.
// The row keeps its own rectangle with its list of children: one put in place of the first is the
// one it centres the children in, from the frame it is destroyed.
TEST_F(RowTest, CentresInItsOwnRectangleWhenThatOneIsReplaced) {
  layout->alignment = RowAlignment::Center;
  RectTransform& a = Child("A", {100, 80});
  Child("B", {100, 80});
  context.Start();
  context.StepFrame();
  EXPECT_FLOAT_EQ(a.anchoredPosition.x, (1000 - 210) * 0.5f + 50);

  GameObject& object = row->GetGameObject();
  Destroy(*row);
  RectTransform& narrower = object.AddComponent<RectTransform>();
  narrower.sizeDelta = {600, 200};
  layout->Layout();
  EXPECT_FLOAT_EQ(a.anchoredPosition.x, (600 - 210) * 0.5f + 50) << "replaced this frame";
  context.StepFrame();
  context.StepFrame();
  EXPECT_FLOAT_EQ(a.anchoredPosition.x, (600 - 210) * 0.5f + 50) << "once the first is freed";
}

TEST_F(RowTest, FollowsChildrenThatMoveComeAndGo) {
  RectTransform& a = Child("A", {100, 80});
  RectTransform& b = Child("B", {200, 80});
  RectTransform& c = Child("C", {100, 80});
  RectTransform& outside = MakeRect("Outside", nullptr, {0, 0}, {50, 80});
  GameObject& plain = context.Create("Plain", &row->GetTransform());
  context.Start();
  context.StepFrame();
  EXPECT_EQ(LeftEdges({&a, &b, &c}), (std::vector<float>{0, 110, 320}));

  c.GetTransform().SetSiblingIndex(0);
  context.StepFrame();
  EXPECT_EQ(LeftEdges({&c, &a, &b}), (std::vector<float>{0, 110, 220})) << "put first";

  outside.GetTransform().SetParent(&row->GetTransform(), false);
  context.StepFrame();
  EXPECT_EQ(LeftEdges({&c, &a, &b, &outside}), (std::vector<float>{0, 110, 220, 430})) << "moved into the row";

  RectTransform& gained = plain.AddComponent<RectTransform>();
  gained.sizeDelta = {20, 80};
  context.StepFrame();
  EXPECT_EQ(LeftEdges({&c, &a, &b, &gained, &outside}), (std::vector<float>{0, 110, 220, 430, 460})) << "a rectangle added";

  Destroy(a.GetGameObject());
  context.StepFrame();
  EXPECT_EQ(LeftEdges({&c, &b, &gained, &outside}), (std::vector<float>{0, 110, 320, 350})) << "destroyed";

  context.StepFrame();  // laid out once since the destroyed object was freed
  Destroy(gained);
  layout->Layout();
  EXPECT_EQ(LeftEdges({&c, &b, &outside}), (std::vector<float>{0, 110, 320})) << "a rectangle destroyed this frame";
  context.StepFrame();
  EXPECT_EQ(LeftEdges({&c, &b, &outside}), (std::vector<float>{0, 110, 320}));
}

}  // namespace
