// Placement of a game object in the tree: local position, rotation and scale; world placement derived.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class Fields;

class Transform final : public Component {
 public:
  static constexpr const char* TypeName = "Transform";
  static void Declare(Fields<Transform>& f);

  // World placement; read everywhere, so kept inline while the cache is up to date.
  [[nodiscard]] glm::vec3 GetPosition() const {
    if (dirty) UpdateWorld();
    return worldPosition;
  }
  [[nodiscard]] glm::quat GetRotation() const {
    if (dirty) UpdateWorld();
    return worldRotation;
  }
  [[nodiscard]] glm::vec3 GetEulerAngles() const;
  /// World scale as the product of the local scales up the tree (exact for uniform scales).
  [[nodiscard]] glm::vec3 GetLossyScale() const {
    if (dirty) UpdateWorld();
    return worldScale;
  }
  [[nodiscard]] glm::vec3 Forward() const;
  [[nodiscard]] glm::vec3 Right() const;
  [[nodiscard]] glm::vec3 Up() const;

  // Local placement.
  [[nodiscard]] const glm::vec3& GetLocalPosition() const { return localPosition; }
  [[nodiscard]] const glm::quat& GetLocalRotation() const { return localRotation; }
  [[nodiscard]] glm::vec3 GetLocalEulerAngles() const;
  [[nodiscard]] const glm::vec3& GetLocalScale() const { return localScale; }

  // Tree.
  [[nodiscard]] Transform* GetParent() const { return parent; }
  [[nodiscard]] Transform& GetRoot();
  [[nodiscard]] int ChildCount() const { return static_cast<int>(children.size()); }
  [[nodiscard]] Transform* GetChild(int index) const;
  [[nodiscard]] const std::vector<Transform*>& Children() const { return children; }
  /// Child by relative path "Hand/Ball" (inactive children included); null when missing.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
  [[nodiscard]] int GetSiblingIndex() const;

  /// Moves on whenever this transform's world placement may have changed (its own or an ancestor's
  /// change) since it was last read: a reader that notes it after reading knows when to read again.
  [[nodiscard]] uint32_t ChangeCount() const { return changes; }
  /// Moves on whenever any transform takes a new parent: what is looked up the tree may have changed.
  [[nodiscard]] static uint64_t ParentChanges() { return parentChanges; }

  [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& local) const;
  [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& local) const;

  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetEulerAngles(const glm::vec3& degrees);
  void SetLocalPosition(const glm::vec3& local);
  void SetLocalRotation(const glm::quat& local);
  void SetLocalEulerAngles(const glm::vec3& degrees);
  void SetLocalScale(const glm::vec3& scale);
  void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
  void Translate(const glm::vec3& worldOffset);
  /// Turns about the own axes by Euler angles in degrees.
  void Rotate(const glm::vec3& degrees);
  /// Moves under a new parent (null: the scene root). With worldPositionStays the world placement is kept,
  /// otherwise the local one. A parent inside this object's own subtree is refused with a log line.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  void SetSiblingIndex(int index);
  void LookAt(const glm::vec3& worldPoint);

 private:
  friend class GameObject;
  friend class Engine;
  void MarkDirty();
  void UpdateWorld() const;

  glm::vec3 localPosition{0.0f};         // relative to the parent
  glm::quat localRotation{1, 0, 0, 0};   // relative to the parent
  glm::vec3 localScale{1.0f};            // relative to the parent
  Transform* parent = nullptr;           // null at the scene root
  std::vector<Transform*> children;      // in sibling order

  uint32_t changes = 0;                        // see ChangeCount
  static inline uint64_t parentChanges = 0;    // see ParentChanges
  mutable bool dirty = true;                   // world cache is stale
  mutable glm::vec3 worldPosition{0.0f};       // cached
  mutable glm::quat worldRotation{1, 0, 0, 0}; // cached
  mutable glm::vec3 worldScale{1.0f};          // cached lossy scale
};

}  // namespace engine
