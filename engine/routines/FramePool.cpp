#include "engine/routines/FramePool.h"

#include "engine/core/BlockPool.h"

namespace engine {

namespace {
// Never destroyed: an engine torn down at exit (after function-local statics) still hands its
// routine frames back here.
BlockPool& Frames() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}
}  // namespace

void* FramePool::Allocate(std::size_t n) { return Frames().Allocate(n); }

void FramePool::Free(void* p, std::size_t n) noexcept { Frames().Free(p, n); }

std::size_t FramePool::LiveBlocks() { return Frames().LiveBlocks(); }

}  // namespace engine
