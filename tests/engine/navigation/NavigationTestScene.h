// A test scene with the navigation system installed and builders for islands and agents.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Objects.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"
#include "tests/fixtures/SceneTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace testing_support {

// The builders return references to the new components, so a test can still adjust fields such as
// priority or base offset before it starts the context.
class NavigationTestScene {
 public:
  // The initialiser uses the context's engine, so the context has to be constructed by then.
  NavigationTestScene() : navigation(engine::InstallNavigation(context.GetEngine())) {}

  engine::NavSurface& Disc(std::string name, const glm::vec3& position, float radius) {
    engine::GameObject& island = context.Create(std::move(name));
    island.GetTransform().SetPosition(position);
    auto& surface = island.AddComponent<engine::NavSurface>();
    surface.shape = engine::NavShapeKind::Disc;
    surface.radius = radius;
    return surface;
  }
  // Takes full side lengths and a yaw in degrees.
  engine::NavSurface& Rect(std::string name, const glm::vec3& position, const glm::vec2& size, float yaw = 0) {
    engine::GameObject& island = context.Create(std::move(name));
    island.GetTransform().SetPosition(position);
    island.GetTransform().SetEulerAngles({0, yaw, 0});
    auto& surface = island.AddComponent<engine::NavSurface>();
    surface.shape = engine::NavShapeKind::Box;
    surface.size = size;
    return surface;
  }
  // Several expected distances build on the default radius: two such agents touch at 1 unit apart.
  // Fields not set here keep the component's own defaults.
  engine::NavMeshAgent& Agent(std::string name, const glm::vec3& position, float speed = 2.0f, float radius = 0.5f) {
    engine::GameObject& walker = context.Create(std::move(name));
    walker.GetTransform().SetPosition(position);
    auto& agent = walker.AddComponent<engine::NavMeshAgent>();
    agent.speed = speed;
    agent.radius = radius;
    return agent;
  }
  /// Walkable within a rounding error.
  static bool Walkable(const glm::vec3& point) {
    engine::NavMeshHit hit;
    // The range is measured in three dimensions, so a point right above or below the ground fails
    // too.
    return engine::NavMesh::SamplePosition(point, 1e-3f, engine::NavMesh::kAllAreas, &hit);
  }

  // Must stay declared above the navigation reference: members are initialised in declaration
  // order, whatever the constructor's list says.
  SceneTestContext context;
  engine::Navigation& navigation;
};

// Compares the straight-line distance between the points, so the tolerance covers all three axes
// together.
inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(glm::length(actual - expected), 0.0f, tolerance)
      << what << ": got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

}  // namespace testing_support
