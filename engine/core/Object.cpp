/*
 * Gives each new object an instance id and a slot in the handle table, reusing freed slots first.
 * Destruction bumps the slot's generation, so a handle taken at generation 1 stays absent when the
 * next object takes the slot at generation 2.
 */
#include "engine/core/Object.h"

#include "engine/core/BlockPool.h"

namespace engine {

Object::Object() : instanceId(detail::nextInstanceId++) {
  auto& slots = detail::handleSlots;
  if (!detail::freeHandleSlots.empty()) {
    handleIndex = detail::freeHandleSlots.back();
    detail::freeHandleSlots.pop_back();
  } else {
    handleIndex = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[handleIndex].object = this;
  handleGeneration = slots[handleIndex].generation;
}

void* Object::operator new(std::size_t n) { return BlockPool::Objects().Allocate(n); }

void Object::operator delete(void* p, std::size_t n) noexcept { BlockPool::Objects().Free(p, n); }

Object::~Object() {
  MarkDestroyed();
  // The slot is given back here and not in MarkDestroyed, so it isn't reused while the destroyed
  // object is still in memory.
  detail::freeHandleSlots.push_back(handleIndex);
}

void Object::MarkDestroyed() {
  // Runs once per object, so the destructor doesn't bump the generation a second time after an
  // earlier Destroy.
  if (destroyed) return;
  destroyed = true;
  auto& slot = detail::handleSlots[handleIndex];
  slot.object = nullptr;
  ++slot.generation;
}

}  // namespace engine
