// Pool for coroutine frames: a burst starts dozens of routines at once, so frames skip the general heap.
#pragma once

#include <cstddef>

namespace engine {

class FramePool {
 public:
  /// Memory for a frame of n bytes; frames above the largest size class come from the heap.
  static void* Allocate(std::size_t n);
  static void Free(void* p, std::size_t n) noexcept;
  /// Blocks handed out and not yet freed (for tests).
  [[nodiscard]] static std::size_t LiveBlocks();
};

}  // namespace engine
