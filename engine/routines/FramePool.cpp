#include "engine/routines/FramePool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kClassSize = 64;      // bytes per size step
constexpr std::size_t kClassCount = 32;     // up to 2 KiB frames are pooled
constexpr std::size_t kBlocksPerChunk = 64; // blocks carved from one heap allocation

struct FreeBlock {
  FreeBlock* next;
};

// Chunks start on a 128-byte boundary: a frame of two cache lines then sits in one pair that the
// processor fetches together.
constexpr std::align_val_t kChunkAlignment{128};

struct ChunkDelete {
  void operator()(std::byte* chunk) const { ::operator delete(chunk, kChunkAlignment); }
};

struct PoolState {
  std::array<FreeBlock*, kClassCount> freeLists{};
  std::vector<std::unique_ptr<std::byte, ChunkDelete>> chunks;
  std::size_t live = 0;
};

// Never destroyed: an engine torn down at exit (after function-local statics) still hands its
// routine frames back here.
PoolState& State() {
  static PoolState* state = new PoolState;
  return *state;
}

std::size_t ClassOf(std::size_t n) { return (n + kClassSize - 1) / kClassSize; }

}  // namespace

void* FramePool::Allocate(std::size_t n) {
  PoolState& state = State();
  const std::size_t cls = ClassOf(n);
  if (cls == 0 || cls > kClassCount) {
    ++state.live;
    return ::operator new(n);
  }
  FreeBlock*& head = state.freeLists[cls - 1];
  if (!head) {
    const std::size_t blockSize = cls * kClassSize;
    std::unique_ptr<std::byte, ChunkDelete> chunk(
        static_cast<std::byte*>(::operator new(blockSize * kBlocksPerChunk, kChunkAlignment)));
    for (std::size_t i = 0; i < kBlocksPerChunk; ++i) {
      auto* block = reinterpret_cast<FreeBlock*>(chunk.get() + i * blockSize);
      block->next = head;
      head = block;
    }
    state.chunks.push_back(std::move(chunk));
  }
  FreeBlock* block = head;
  head = block->next;
  ++state.live;
  return block;
}

void FramePool::Free(void* p, std::size_t n) noexcept {
  PoolState& state = State();
  --state.live;
  const std::size_t cls = ClassOf(n);
  if (cls == 0 || cls > kClassCount) {
    ::operator delete(p);
    return;
  }
  auto* block = static_cast<FreeBlock*>(p);
  block->next = state.freeLists[cls - 1];
  state.freeLists[cls - 1] = block;
}

std::size_t FramePool::LiveBlocks() { return State().live; }

}  // namespace engine
