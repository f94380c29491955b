#include "engine/math/SpatialGrid.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
constexpr float kFarthestCell = 1e9f;  // cell numbers are clamped here: boxes beyond count as everywhere
}  // namespace

int32_t SpatialGrid::CellOf(float coordinate) const {
  // The clamps may test the value before flooring: floats that far out are whole numbers already.
  const float at = coordinate * perCell;
  if (!(at > -kFarthestCell)) return std::numeric_limits<int32_t>::min() / 2;  // also NaN
  if (at > kFarthestCell) return std::numeric_limits<int32_t>::max() / 2;
  // Floor by hand: std::floor is a library call on the processors the build targets.
  const auto truncated = static_cast<int32_t>(at);
  return static_cast<float>(truncated) > at ? truncated - 1 : truncated;
}

void SpatialGrid::Clear() {
  boxes.clear();
  cells.clear();
  starts.clear();
  everywhere.clear();
  items.clear();
}

void SpatialGrid::Place(const Box& box) {
  const int32_t x0 = CellOf(box.min.x);
  const int32_t x1 = CellOf(box.max.x);
  const int32_t z0 = CellOf(box.min.y);
  const int32_t z1 = CellOf(box.max.y);
  const int64_t span = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1);
  if (x1 < x0 || z1 < z0 || span > kMaxCellsPerItem) {
    everywhere.push_back(box.item);
    return;
  }
  for (int32_t x = x0; x <= x1; ++x) {
    for (int32_t z = z0; z <= z1; ++z) cells.push_back(Placed{Key(x, z), box.item});
  }
}

void SpatialGrid::Build() {
  if (!std::is_sorted(items.begin(), items.end())) std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  if (items.size() <= kFewItems) return;
  for (const Box& box : boxes) Place(box);
  // A counting sort into twice as many buckets as placements (a power of two): linear, and a
  // query reads about one placement per cell beyond its own.
  std::size_t count = 16;
  while (count < cells.size() * 2) count *= 2;
  starts.assign(count + 1, 0);
  for (const Placed& placed : cells) ++starts[BucketOf(placed.key) + 1];
  for (std::size_t b = 1; b <= count; ++b) starts[b] += starts[b - 1];
  buckets.resize(cells.size());
  for (const Placed& placed : cells) buckets[starts[BucketOf(placed.key)]++] = placed;
  // The fill moved each start to its bucket's end: shift back.
  for (std::size_t b = count; b > 0; --b) starts[b] = starts[b - 1];
  starts[0] = 0;
  std::sort(everywhere.begin(), everywhere.end());
}

void SpatialGrid::Query(glm::vec2 min, glm::vec2 max, std::vector<uint32_t>& found) const {
  if (items.size() <= kFewItems) {
    found.assign(items.begin(), items.end());
    return;
  }
  const int32_t x0 = CellOf(min.x);
  const int32_t x1 = CellOf(max.x);
  const int32_t z0 = CellOf(min.y);
  const int32_t z1 = CellOf(max.y);
  const int64_t span = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1);
  // A query as large as the world: every item.
  if (x1 < x0 || z1 < z0 || span > kMaxCellsPerItem) {
    found.assign(items.begin(), items.end());
    return;
  }
  found.assign(everywhere.begin(), everywhere.end());
  // Items found strictly ascending (one cell of items inserted in order) are already the answer.
  bool ascending = true;
  if (!starts.empty()) {
    for (int32_t x = x0; x <= x1; ++x) {
      for (int32_t z = z0; z <= z1; ++z) {
        const uint64_t key = Key(x, z);
        const std::size_t bucket = BucketOf(key);
        for (uint32_t i = starts[bucket]; i < starts[bucket + 1]; ++i) {
          if (buckets[i].key != key) continue;
          const uint32_t item = buckets[i].item;
          if (!found.empty() && item <= found.back()) ascending = false;
          found.push_back(item);
        }
      }
    }
  }
  if (ascending) return;
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

}  // namespace engine
