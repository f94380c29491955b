#include "engine/math/SpatialGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

namespace {

using engine::SpatialGrid;

struct Box {
  glm::vec2 min;
  glm::vec2 max;
};

bool Meets(const Box& a, const Box& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// Few items (every item given back) and many (cells looked up), with boxes from specks to one as
// large as the world: a query never misses a box it meets, and gives items ascending, each once.
// Among many items a small query is pruned.
TEST(SpatialGridTest, AQueryGivesEveryBoxItMeetsAscendingAndOnce) {
  struct Case {
    int count;
    bool all;  // every query gives every item
  };
  for (const Case c : {Case{5, true}, Case{300, false}}) {
    const int count = c.count;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-200.0f, 200.0f);
    std::uniform_real_distribution<float> size(0.0f, 12.0f);
    std::vector<Box> boxes;
    SpatialGrid grid(4.0f);
    grid.Clear();
    for (int i = 0; i < count; ++i) {
      const glm::vec2 at(place(random), place(random));
      const float extent = i == 7 ? 5000.0f : size(random);  // one box covers everything
      boxes.push_back({at, at + glm::vec2(extent, extent * 0.5f)});
      grid.Insert(static_cast<uint32_t>(i), boxes.back().min, boxes.back().max);
    }
    grid.Build();
    std::vector<uint32_t> found;
    for (int q = 0; q < 200; ++q) {
      const glm::vec2 at(place(random), place(random));
      const Box query{at, at + glm::vec2(size(random))};
      grid.Query(query.min, query.max, found);
      std::vector<uint32_t> scratch;
      const std::span<const uint32_t> near = grid.Near(query.min, query.max, scratch);
      EXPECT_TRUE(std::equal(near.begin(), near.end(), found.begin(), found.end())) << "Near answers as Query";
      EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
      EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
      if (c.all) EXPECT_EQ(found.size(), boxes.size());
      else EXPECT_LT(found.size(), boxes.size() / 2) << "a small query among many items is pruned";
      for (int i = 0; i < count; ++i) {
        if (!Meets(boxes[static_cast<std::size_t>(i)], query)) continue;
        EXPECT_TRUE(std::binary_search(found.begin(), found.end(), static_cast<uint32_t>(i)))
            << "box " << i << " of " << count << " missed by query " << q;
      }
    }
  }
}

}  // namespace
