// Working lists that are lent and given back, so passes that run every frame reuse their memory.
#pragma once

#include <utility>
#include <vector>

namespace engine {

/// `auto list = pool.Take();` lends an empty vector that keeps the capacity of its earlier uses and
/// goes back when `list` goes out of scope. Passes may nest (a set-up step that copies an object while
/// objects are being activated): each one holds its own list.
template <class T>
class ScratchPool {
 public:
  class Lease {
   public:
    Lease(ScratchPool& owner, std::vector<T>&& items) : pool(&owner), list(std::move(items)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() {
      list.clear();
      pool->spare.push_back(std::move(list));
    }
    std::vector<T>& operator*() { return list; }
    std::vector<T>* operator->() { return &list; }

   private:
    ScratchPool* pool;
    std::vector<T> list;
  };

  [[nodiscard]] Lease Take() {
    if (spare.empty()) return Lease(*this, {});
    std::vector<T> list = std::move(spare.back());
    spare.pop_back();
    return Lease(*this, std::move(list));
  }

 private:
  std::vector<std::vector<T>> spare;  // lists given back, emptied, their memory kept
};

}  // namespace engine
