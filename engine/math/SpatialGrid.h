// Items by the cells of a square grid on the ground plane that their boxes cover: which items may
// meet a box, found in the number of items near it instead of a test against every item.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace engine {

/// Filled once per step (Clear, Insert every item, Build) into buffers it keeps, so a steady step
/// allocates nothing. Boxes are (x, z) ranges on the ground plane; heights are the caller's to test.
/// Queries give every item whose box may meet the query box (never fewer, sometimes more), in
/// ascending item order and each once, so a caller that walks them keeps the order of a full scan.
class SpatialGrid {
 public:
  explicit SpatialGrid(float cellSize) : perCell(1.0f / cellSize) {}

  void Clear();
  void Insert(uint32_t item, glm::vec2 min, glm::vec2 max) {
    items.push_back(item);
    boxes.push_back(Box{item, min, max});
  }
  /// Sorts what was inserted; queries may follow.
  void Build();
  /// Items that may meet the box, ascending, into `found` (emptied first).
  void Query(glm::vec2 min, glm::vec2 max, std::vector<uint32_t>& found) const;
  /// The same answer without the copy where there is nothing to look up (few items: all of them).
  /// The view holds until the grid is filled again or `scratch` is used again.
  [[nodiscard]] std::span<const uint32_t> Near(glm::vec2 min, glm::vec2 max, std::vector<uint32_t>& scratch) const {
    if (items.size() <= kFewItems) return items;
    Query(min, max, scratch);
    return scratch;
  }

 private:
  /// A box spanning more cells than this is listed once, as met by every query.
  static constexpr int64_t kMaxCellsPerItem = 256;
  /// Up to this many items a query simply gives them all: cheaper than looking up cells.
  static constexpr std::size_t kFewItems = 24;

  struct Placed {
    uint64_t key;   // the cell
    uint32_t item;
  };
  struct Box {
    uint32_t item;
    glm::vec2 min;
    glm::vec2 max;
  };

  [[nodiscard]] int32_t CellOf(float coordinate) const;
  void Place(const Box& box);
  [[nodiscard]] static uint64_t Key(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  [[nodiscard]] std::size_t BucketOf(uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (starts.size() - 2);
  }

  float perCell;                      // cells per unit
  std::vector<Placed> cells;          // as inserted
  std::vector<Placed> buckets;        // cells grouped by bucket (a hash of the cell), insertion order kept
  std::vector<uint32_t> starts;       // where each bucket begins in `buckets`, and the end
  std::vector<uint32_t> everywhere;   // items too large for cells, ascending after Build
  std::vector<uint32_t> items;        // every item inserted, ascending after Build
  std::vector<Box> boxes;             // as inserted; placed in cells by Build when there are many
};

}  // namespace engine
