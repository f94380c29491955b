/*
 * Keeps each transform's world placement as a lazily computed cache over its local values and its
 * chain of parents. Setters store a local value and mark the subtree stale; the next world read
 * walks up to the nearest clean ancestor and recomputes downward from there. World setters convert
 * into the parent's space first, so the local values stay the only source of truth. Reparenting
 * and reordering edit the children lists directly and tell the engine, when there is one, about
 * the changed tree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/math/Quat.h"

namespace engine {

void Transform::Declare(Fields<Transform>& f) {
  f.Add("localPosition", &Transform::localPosition);
  f.Add("localRotation", &Transform::localRotation);
  f.Add("localScale", &Transform::localScale);
}

void Transform::UpdateWorld() const {
  // A clean transform has only clean ancestors, so the walk up can stop here without looking at
  // the parent.
  if (!dirty) return;
  if (parent) {
    // The parent comes first because the lines below read its cached fields directly, without the
    // getters' stale check.
    parent->UpdateWorld();
    worldScale = parent->worldScale * localScale;
    worldRotation = math::Multiply(parent->worldRotation, localRotation);
    // The offset is scaled, then rotated, then moved: under an unrotated parent at (10, 0, 0) with
    // scale 2, a local position of (1, 0, 0) lands at (12, 0, 0).
    worldPosition = parent->worldPosition + math::Rotate(parent->worldRotation, parent->worldScale * localPosition);
  } else {
    worldScale = localScale;
    worldRotation = localRotation;
    worldPosition = localPosition;
  }
  dirty = false;
}

void Transform::MarkDirty() {
  // A dirty transform has only dirty descendants (reading one cleans its parents first), and each
  // of them counted a change when it became dirty: none was read since.
  ++changes;
  if (dirty) return;
  dirty = true;
  for (Transform* child : children) child->MarkDirty();
}

glm::vec3 Transform::GetEulerAngles() const { return math::ToEuler(GetRotation()); }
glm::vec3 Transform::Forward() const { return math::Rotate(GetRotation(), math::kForward); }
glm::vec3 Transform::Right() const { return math::Rotate(GetRotation(), math::kRight); }
glm::vec3 Transform::Up() const { return math::Rotate(GetRotation(), math::kUp); }
glm::vec3 Transform::GetLocalEulerAngles() const { return math::ToEuler(localRotation); }

Transform& Transform::GetRoot() {
  Transform* t = this;
  while (t->parent) t = t->parent;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children[static_cast<std::size_t>(index)];
}

// Walks down one path segment at a time. For "Hand/Ball" the slash is at 4, so "Hand" is matched
// first and "Ball" is left for the next round. An empty path returns this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty segments are skipped, so a leading, trailing or doubled slash makes no difference.
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* child : current->children) {
      // Destroyed children can still be in the list and must not be found. Among equal names the
      // first in sibling order wins.
      if (!child->IsDestroyed() && child->GetGameObject().GetName() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on that
// to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent) return 0;
  auto it = std::find(parent->children.begin(), parent->children.end(), this);
  return static_cast<int>(it - parent->children.begin());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  UpdateWorld();
  return worldPosition + math::Rotate(worldRotation, worldScale * local);
}

// Undoes TransformPoint in reverse order: position, then rotation, then scale.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  UpdateWorld();
  glm::vec3 local = math::Rotate(glm::inverse(worldRotation), world - worldPosition);
  // An axis scaled to zero has no inverse, so it yields 0 instead of a division by zero.
  for (int i = 0; i < 3; ++i) local[i] = worldScale[i] != 0.0f ? local[i] / worldScale[i] : 0.0f;
  return local;
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return math::Rotate(GetRotation(), local); }

void Transform::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
  // World rotation is parent times local, so the parent's inverse goes on the left to recover the
  // local part.
  SetLocalRotation(parent ? math::Multiply(glm::inverse(parent->GetRotation()), world) : world);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(math::Euler(degrees)); }

// A placement set again to the very same bits moves nothing: no change is counted, so what was read
// of this transform and of everything below it stays good.
void Transform::SetLocalPosition(const glm::vec3& local) {
  if (math::SameBits(local, localPosition)) return;
  localPosition = local;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& local) {
  // Normalized before the comparison because the stored rotation is normalized too; a scaled copy
  // of the same rotation could otherwise count as a change.
  const glm::quat normalized = glm::normalize(local);
  if (math::SameBits(normalized, localRotation)) return;
  localRotation = normalized;
  MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

void Transform::SetLocalScale(const glm::vec3& scale) {
  if (math::SameBits(scale, localScale)) return;
  localScale = scale;
  MarkDirty();
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

void Transform::Translate(const glm::vec3& worldOffset) { SetPosition(GetPosition() + worldOffset); }

void Transform::Rotate(const glm::vec3& degrees) { SetLocalRotation(math::Multiply(localRotation, math::Euler(degrees))); }

void Transform::LookAt(const glm::vec3& worldPoint) {
  SetRotation(math::LookRotation(worldPoint - GetPosition(), math::kUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("ENGINE", "[Transform] " + GetGameObject().GetName() + " cannot become a child of its own descendant " +
                             newParent->GetGameObject().GetName() + "; parent left unchanged");
    return;
  }
  // An interface changes shape when a part of one moves, or anything moves into or out of one.
  GameObject& self = GetGameObject();
  // Asked before the links change, since afterwards the object may no longer be in the interface
  // tree it is leaving.
  const bool interfaceMoves = InInterfaceTree(self) || HoldsInterfaceParts(self);
  const Transform* oldParent = parent;
  // World values have to be read while the old parent is still linked; after relinking they would
  // be derived from the new one.
  const glm::vec3 position = GetPosition();
  const glm::quat rotation = GetRotation();
  const glm::vec3 scale = GetLossyScale();
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent = newParent;
  ++parentChanges;
  if (parent) parent->children.push_back(this);
  if (worldPositionStays) {
    if (parent) {
      // The fields are written directly rather than through the setters, so the single MarkDirty
      // below covers all three.
      localPosition = parent->InverseTransformPoint(position);
      localRotation = glm::normalize(math::Multiply(glm::inverse(parent->GetRotation()), rotation));
      const glm::vec3 parentScale = parent->GetLossyScale();
      // A world scale of 6 under a parent scale of 2 gives a local scale of 3. Under a zero parent
      // scale no local value can reproduce it, so the world value is kept as the local one.
      for (int i = 0; i < 3; ++i) localScale[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
    } else {
      localPosition = position;
      localRotation = rotation;
      localScale = scale;
    }
  }
  dirty = false;  // force the walk below
  MarkDirty();
  if (Engine* engine = Engine::TryCurrent()) {
    // The trees it left and joined change shape; canvases below it find what is above them again.
    if (interfaceMoves || InInterfaceTree(self)) {
      engine->TouchInterface();
      if (oldParent) engine->TouchInterface(oldParent->GetGameObject());
      engine->TouchInterface(self);
      if (parent) engine->TouchInterface(parent->GetGameObject());
    }
    engine->OnParentChanged(self);
  }
}

void Transform::SetSiblingIndex(int index) {
  if (!parent) return;
  auto& siblings = parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Clamped after the removal, so the index counts the remaining siblings: with three children two
  // remain, and an index of 9 becomes 2, the end of the list.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  // Order does not affect placement, so nothing is marked dirty; only the interface is told.
  if (Engine* engine = Engine::TryCurrent()) engine->TouchInterface(parent->GetGameObject());
}

}  // namespace engine
