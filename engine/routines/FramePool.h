// Pool for coroutine frames: a burst starts dozens of routines at once, so frames skip the general heap.
#pragma once

#include <array>
#include <cstddef>
#include <new>

namespace engine {

/// Frames in size classes of 16 bytes (what a frame's alignment needs), so small frames sit close
/// together: the routine step touches one frame after another. A block goes back to its class, not to
/// the heap; frames above the largest class come from the heap. One thread: the game's main loop.
class FramePool {
 public:
  static constexpr std::size_t kStep = 16;
  static constexpr std::size_t kClasses = 128;  // so up to 2 KiB is pooled

  /// Memory for a frame of n bytes.
  [[nodiscard]] static void* Allocate(std::size_t n) {
    const std::size_t cls = ClassOf(n);
    if (cls < kClasses) {
      if (FreeBlock* block = freeLists[cls]) [[likely]] {
        freeLists[cls] = block->next;
        ++live;
        return block;
      }
    }
    return AllocateSlow(n);
  }
  static void Free(void* p, std::size_t n) noexcept {
    if (!p) return;
    --live;
    const std::size_t cls = ClassOf(n);
    if (cls >= kClasses) {
      ::operator delete(p);
      return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = freeLists[cls];
    freeLists[cls] = block;
  }
  /// Blocks handed out and not yet freed (for tests).
  [[nodiscard]] static std::size_t LiveBlocks() { return live; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  /// Class c holds blocks of (c + 1) * kStep bytes.
  static constexpr std::size_t ClassOf(std::size_t n) { return n == 0 ? 0 : (n - 1) / kStep; }
  /// Carves a chunk into blocks of the class (or takes a large frame from the heap).
  static void* AllocateSlow(std::size_t n);

  static inline std::array<FreeBlock*, kClasses> freeLists{};
  static inline std::size_t live = 0;
};

}  // namespace engine
