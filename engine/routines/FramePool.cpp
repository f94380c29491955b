#include "engine/routines/FramePool.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
constexpr std::size_t kChunkBytes = 16 * 1024;
constexpr std::size_t kMinBlocksPerChunk = 8;
constexpr std::align_val_t kChunkAlignment{64};

// Never freed: an engine torn down at exit (after function-local statics) still hands its routine
// frames back to the pool.
std::vector<void*>& Chunks() {
  static auto* chunks = new std::vector<void*>;
  return *chunks;
}
}  // namespace

void* FramePool::AllocateSlow(std::size_t n) {
  const std::size_t cls = ClassOf(n);
  ++live;
  if (cls >= kClasses) return ::operator new(n);
  const std::size_t blockSize = (cls + 1) * kStep;
  const std::size_t blocks = std::max(kMinBlocksPerChunk, kChunkBytes / blockSize);
  auto* chunk = static_cast<std::byte*>(::operator new(blockSize * blocks, kChunkAlignment));
  Chunks().push_back(chunk);
  // Linked so that the chunk is handed out from its front: a burst's frames lie in order.
  for (std::size_t i = blocks; i-- > 1;) {
    auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
    block->next = freeLists[cls];
    freeLists[cls] = block;
  }
  return chunk;
}

}  // namespace engine
