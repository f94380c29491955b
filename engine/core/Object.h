// Base of everything a weak handle can point at: game objects and components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object;
class GameObject;

namespace detail {
// One slot per live object; a slot's generation moves on when its object is destroyed,
// so every handle taken before reads as absent.
struct HandleSlot {
  Object* object = nullptr;  // null once the object is destroyed
  uint32_t generation = 1;   // bumped at destroy
};
inline std::vector<HandleSlot> handleSlots(1);  // slot 0 is the null handle
inline std::vector<uint32_t> freeHandleSlots;
inline int nextInstanceId = 1;
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Identity of this object, unique in the run.
  [[nodiscard]] int GetInstanceID() const { return instanceId; }
  /// True from the moment Destroy is called on this object (or its owner).
  [[nodiscard]] bool IsDestroyed() const { return destroyed; }
  [[nodiscard]] uint32_t HandleIndex() const { return handleIndex; }
  [[nodiscard]] uint32_t HandleGeneration() const { return handleGeneration; }
  /// This object as a game object; null for a component.
  [[nodiscard]] virtual GameObject* AsGameObject() { return nullptr; }

  /// Restarts instance numbering; called when an engine is created so runs are repeatable.
  static void ResetInstanceIds() { detail::nextInstanceId = 1; }

  // Objects and components come and go many times a second: their memory comes from the objects' pool.
  static void* operator new(std::size_t n);
  static void operator delete(void* p, std::size_t n) noexcept;

 protected:
  friend class Engine;
  /// Makes every handle to this object read as absent. Memory stays until the owner frees it.
  void MarkDestroyed();

 private:
  uint32_t handleIndex = 0;       // slot in the handle table
  uint32_t handleGeneration = 0;  // generation of the slot when this object took it
  int instanceId = 0;             // unique per run
  bool destroyed = false;         // Destroy was called
};

}  // namespace engine
