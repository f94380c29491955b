// Base of the collider components: a solid or trigger shape that follows its object's transform.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/physics/CollisionShape.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class PhysicsWorld;

/// A collider takes part in physics while it is enabled and its object is active in the hierarchy.
/// Solid colliders without a moving body are scenery that dynamic bodies rest on; a trigger collider
/// reports contacts (OnTriggerEnter, OnTriggerStay, OnTriggerExit) instead of blocking.
/// Warning: disabling, deactivating or destroying a collider drops its contacts without OnTriggerExit;
/// enabling it again inside a volume reports OnTriggerEnter again.
class Collider : public Component {
 public:
  static constexpr const char* TypeName = "Collider";

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The shape in world space, from the object's position, rotation and lossy scale.
  [[nodiscard]] virtual CollisionShape GetWorldShape() const = 0;
  /// The fields of its own class that the shape is made from (size, radius...), packed: the physics
  /// step works the shape out again only when these, `center` or the transform change.
  [[nodiscard]] virtual glm::vec4 ShapeFields() const = 0;
  [[nodiscard]] Aabb GetBounds() const { return GetWorldShape().Bounds(); }
  /// `center` in world space: the centre of the world shape, the one part of it that moving the
  /// object (and nothing else) changes.
  [[nodiscard]] glm::vec3 GetWorldCenter() const { return WorldCenter(GetTransform()); }
  /// The enabled body on this object or its nearest ancestor with one; null for scenery.
  [[nodiscard]] Rigidbody* GetAttachedRigidbody() const;

  bool isTrigger = false;    // reports contacts and never blocks
  glm::vec3 center{0.0f};    // shape centre in the object's own space

 protected:
  /// GetWorldCenter from the collider's own transform, for the shapes.
  [[nodiscard]] glm::vec3 WorldCenter(const Transform& t) const { return t.TransformPoint(center); }
  /// Declares the fields every collider shares; each collider type calls it from its own Declare.
  template <class T>
  static void DeclareCollider(Fields<T>& f) {
    f.Add("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    f.Add("center", static_cast<glm::vec3 T::*>(&Collider::center));
  }

 private:
  void Unregister();
  /// Walks up the tree for the nearest body and keeps it.
  Rigidbody* FindAttachedBody() const;

  friend class PhysicsWorld;
  /// What the last physics steps read of this collider.
  struct Gathered {
    CollisionShape shape;              // the world shape
    Aabb bounds;                       // of shape
    glm::vec3 center{0.0f};            // the fields it was made from
    glm::vec4 fields{0.0f};
    uint32_t changes = 0;              // Transform::ChangeCount after it was read
    const Rigidbody* body = nullptr;   // the attached body then
    uint64_t step = 0;                 // the step that last gathered it
    uint64_t stillStep = 0;            // the last step in which it was as in the step before
    bool trigger = false;              // isTrigger then
    bool valid = false;                // shape holds what the fields and transform gave
  };

  /// The nearest body up the tree, enabled or not, kept while no body is made or freed and no
  /// transform takes a new parent: the physics step asks every collider each step.
  struct AttachedBody {
    Rigidbody* body = nullptr;
    uint64_t bodies = 0;     // Rigidbody::Changes it was found at
    uint64_t parents = 0;    // Transform::ParentChanges it was found at
    bool known = false;
  };
  mutable AttachedBody attached;

  PhysicsWorld* world = nullptr;  // the system this collider is registered with while enabled
  int worldSlot = -1;             // its place in the system's list while registered
  Gathered gathered;              // see Gathered
};

// Inline: the physics step asks every collider each step, and the kept answer almost always holds.
inline Rigidbody* Collider::GetAttachedRigidbody() const {
  const bool kept = attached.known && attached.bodies == Rigidbody::Changes() &&
                    attached.parents == Transform::ParentChanges() && !(attached.body && attached.body->IsDestroyed());
  Rigidbody* body = kept ? attached.body : FindAttachedBody();
  return body && body->IsActiveAndEnabled() ? body : nullptr;
}

}  // namespace engine
