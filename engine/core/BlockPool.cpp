#include "engine/core/BlockPool.h"

#include <new>

namespace engine {

namespace {
// A block of two cache lines then sits in one pair that the processor fetches together.
constexpr std::align_val_t kChunkAlignment{128};

std::size_t ClassOf(std::size_t n) { return (n + BlockPool::kStep - 1) / BlockPool::kStep; }
}  // namespace

void BlockPool::ChunkDelete::operator()(std::byte* chunk) const { ::operator delete(chunk, kChunkAlignment); }

BlockPool& BlockPool::Objects() {
  // Never destroyed: objects of static lifetime may give their memory back after the end of main.
  static BlockPool* pool = new BlockPool;
  return *pool;
}

void* BlockPool::Allocate(std::size_t n) {
  const std::size_t cls = ClassOf(n);
  if (cls == 0 || cls > kClasses) {
    ++live;
    return ::operator new(n);
  }
  FreeBlock*& head = freeLists[cls - 1];
  if (!head) {
    const std::size_t blockSize = cls * kStep;
    std::unique_ptr<std::byte, ChunkDelete> chunk(
        static_cast<std::byte*>(::operator new(blockSize * kBlocksPerChunk, kChunkAlignment)));
    for (std::size_t i = 0; i < kBlocksPerChunk; ++i) {
      auto* block = reinterpret_cast<FreeBlock*>(chunk.get() + i * blockSize);
      block->next = head;
      head = block;
    }
    chunks.push_back(std::move(chunk));
  }
  FreeBlock* block = head;
  head = block->next;
  ++live;
  return block;
}

void BlockPool::Free(void* p, std::size_t n) noexcept {
  if (!p) return;
  --live;
  const std::size_t cls = ClassOf(n);
  if (cls == 0 || cls > kClasses) {
    ::operator delete(p);
    return;
  }
  auto* block = static_cast<FreeBlock*>(p);
  block->next = freeLists[cls - 1];
  freeLists[cls - 1] = block;
}

}  // namespace engine
