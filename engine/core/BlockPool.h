// Memory in size classes that goes back to its class, not to the heap: what the engine makes and
// unmakes many times a second (objects, components, routine frames) reuses blocks, and a steady frame
// asks the heap for nothing.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

/// Blocks of 64-byte steps up to 2 KiB, carved from 128-byte aligned chunks; larger ones come from the
/// heap. One thread: the game's main loop.
class BlockPool {
 public:
  static constexpr std::size_t kStep = 64;        // bytes per size class
  static constexpr std::size_t kClasses = 32;     // so up to 2 KiB is pooled
  static constexpr std::size_t kBlocksPerChunk = 64;

  [[nodiscard]] void* Allocate(std::size_t n);
  void Free(void* p, std::size_t n) noexcept;
  /// Blocks handed out and not yet freed.
  [[nodiscard]] std::size_t LiveBlocks() const { return live; }

  /// The pool of scene objects and their components.
  static BlockPool& Objects();

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct ChunkDelete {
    void operator()(std::byte* chunk) const;
  };

  std::array<FreeBlock*, kClasses> freeLists{};
  std::vector<std::unique_ptr<std::byte, ChunkDelete>> chunks;
  std::size_t live = 0;
};

/// An allocator for the engine's small containers (an object's components, a transform's children)
/// that draws on the objects' pool.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit by design
  [[nodiscard]] T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Objects().Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Objects().Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
