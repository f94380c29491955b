// A test scene with the physics system installed and builders for colliders and bodies.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/fixtures/SceneTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace testing_support {

// None is for tables whose tests then skip the call to Body, which itself only tells Kinematic
// from the rest.
enum class BodyKind { None, Kinematic, Dynamic };

class PhysicsTestScene {
 public:
  // Uses context to initialise world, which works because context is declared first and members
  // are built in that order.
  PhysicsTestScene() : world(engine::InstallPhysics(context.GetEngine())) {}

  // The size goes into the collider's field and leaves the transform's scale alone. The reference
  // returned lets a test change the collider further, before or after Start.
  engine::BoxCollider& Box(std::string name, const glm::vec3& position, const glm::vec3& size, bool trigger = false) {
    engine::GameObject& object = context.Create(std::move(name));
    object.GetTransform().SetPosition(position);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }
  engine::SphereCollider& Sphere(std::string name, const glm::vec3& position, float radius, bool trigger = false) {
    engine::GameObject& object = context.Create(std::move(name));
    object.GetTransform().SetPosition(position);
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = trigger;
    return sphere;
  }
  /// A body on the object; dynamic bodies made here float unless `gravity` is asked for.
  engine::Rigidbody& Body(engine::GameObject& object, BodyKind kind, bool gravity = false) {
    // Fields not set here, such as mass and velocity, keep the component's defaults.
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.isKinematic = kind == BodyKind::Kinematic;
    body.useGravity = gravity;
    return body;
  }

  // Must stay above world, which refers to the physics installed in this context's engine.
  SceneTestContext context;
  engine::PhysicsWorld& world;
};

}  // namespace testing_support
