// The members a system keeps while they are enabled, in the order they were enabled.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// Adding and removing cost the same however many members there are: each member keeps its place
/// in the list (its slot), a removal leaves a hole, and holes are closed, keeping the order, when
/// they pile up. Walk Items() and skip the null holes.
template <class T>
class SlotList {
 public:
  /// Appends `item` unless it is listed already (slot >= 0).
  void Add(T& item, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items.size());
    items.push_back(&item);
  }
  void Remove(int& slot) {
    if (slot < 0) return;
    items[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    ++holes;
  }
  /// Closes the holes once they are many; `slotOf(item)` gives the item's slot to renumber.
  /// Call it only when nobody walks the list.
  template <class SlotOf>
  void Compact(SlotOf&& slotOf) {
    if (holes < 32 || holes * 4 < items.size()) return;
    std::size_t out = 0;
    for (T* item : items) {
      if (!item) continue;
      slotOf(*item) = static_cast<int>(out);
      items[out++] = item;
    }
    items.resize(out);
    holes = 0;
  }

  [[nodiscard]] const std::vector<T*>& Items() const { return items; }
  [[nodiscard]] std::size_t Count() const { return items.size() - holes; }

 private:
  std::vector<T*> items;  // members in enable order, null where one was removed
  std::size_t holes = 0;  // null places in items
};

}  // namespace engine
