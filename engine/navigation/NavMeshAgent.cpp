#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/WalkableArea.h"

namespace engine {

namespace {
constexpr float kArrival = 1e-4f;  // units; closer than this to the stopping point counts as there
}  // namespace

void NavMeshAgent::Declare(Fields<NavMeshAgent>& f) {
  f.Add("speed", &NavMeshAgent::speed);
  f.Add("radius", &NavMeshAgent::radius);
  f.Add("height", &NavMeshAgent::height);
  f.Add("baseOffset", &NavMeshAgent::baseOffset);
  f.Add("avoidancePriority", &NavMeshAgent::avoidancePriority);
  f.Add("stoppingDistance", &NavMeshAgent::stoppingDistance);
}

void NavMeshAgent::OnEnable() {
  navigation = Engine::Current().GetSystem<Navigation>();
  if (navigation) navigation->AddAgent(*this);
}

void NavMeshAgent::OnDisable() { Unregister(); }

void NavMeshAgent::OnDestroy() { Unregister(); }

void NavMeshAgent::Unregister() {
  if (navigation) navigation->RemoveAgent(*this);
  navigation = nullptr;
  velocity = glm::vec3(0.0f);
  hasPath = false;
}

float NavMeshAgent::GetRemainingDistance() const {
  if (!hasPath) return 0.0f;
  const glm::vec3 here = GetTransform().GetPosition();
  return glm::length(glm::vec2(destination.x - here.x, destination.z - here.z));
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  if (!Usable("SetDestination")) return false;
  destination = target;
  hasPath = true;
  return true;
}

void NavMeshAgent::ResetPath() { hasPath = false; }

bool NavMeshAgent::Move(const glm::vec3& offset) {
  if (!Usable("Move")) return false;
  const WalkableArea& area = navigation->Area();
  if (area.IsEmpty()) return false;
  glm::vec2 point;
  float ground = 0.0f;
  bool settled = false;
  Stand(area, point, ground, settled);
  point = area.Move(point, glm::vec2(offset.x, offset.z));
  Place(area, point, ground, false);
  return true;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  if (!Usable("Warp")) return false;
  const WalkableArea& area = navigation->Area();
  const auto nearest = area.Nearest(position);
  if (!nearest) return false;
  GetTransform().SetPosition(*nearest + glm::vec3(0, baseOffset, 0));
  hasPath = false;
  velocity = glm::vec3(0.0f);
  return true;
}

bool NavMeshAgent::Usable(const char* command) const {
  if (!IsActiveAndEnabled()) {
    Log::WarningOnce(std::string("agent-disabled:") + command + ":" + GetName(), "NAVIGATION",
                     "[NavMeshAgent] " + GetName() + " is disabled or inactive; " + command +
                         " is ignored. Enable the agent first");
    return false;
  }
  return navigation != nullptr;  // no navigation system: quietly nothing
}

void NavMeshAgent::Stand(const WalkableArea& area, glm::vec2& point, float& ground, bool& settled) const {
  const glm::vec3 here = GetTransform().GetPosition();
  point = {here.x, here.z};
  ground = here.y - baseOffset;
  settled = false;
  if (const std::optional<float> on = area.GroundHeightOn(point, ground)) {
    ground = *on;
    settled = true;
    return;
  }
  if (const auto nearest = area.Nearest({here.x, ground, here.z})) {
    point = {nearest->x, nearest->z};
    ground = nearest->y;
  }
}

void NavMeshAgent::StandKept(const WalkableArea& area, uint64_t areaBuild, glm::vec2& point, float& ground,
                             bool& settled) {
  // Most agents stand still most steps, on ground that does not change. Compared bit for bit, so
  // that what is kept is what Stand would give (a -0 or a NaN included).
  const glm::vec3 here = GetTransform().GetPosition();
  if (stood.areaBuild == areaBuild && math::SameBits(stood.here, here) && math::SameBits(stood.baseOffset, baseOffset)) {
    point = stood.point;
    ground = stood.ground;
    settled = stood.settled;
    return;
  }
  Stand(area, point, ground, settled);
  stood = Stood{areaBuild, here, baseOffset, point, ground, settled};
}

void NavMeshAgent::Walk(const WalkableArea& area, float deltaTime, glm::vec2& point, float& ground, bool& settled) {
  const glm::vec2 toTarget = glm::vec2(destination.x, destination.z) - point;
  const float distance = glm::length(toTarget);
  const float stop = std::max(0.0f, stoppingDistance);
  if (distance <= stop + kArrival) {
    hasPath = false;
    return;
  }
  float travel = std::max(0.0f, speed) * deltaTime;
  // Land exactly on the stopping point rather than a rounding error short of it.
  if (travel >= distance - stop - kArrival) travel = distance - stop;
  if (travel <= 0.0f) return;
  point = area.Move(point, toTarget / distance * travel);
  ground = area.GroundHeight(point, ground);
  settled = true;
  if (glm::length(glm::vec2(destination.x, destination.z) - point) <= stop + kArrival) hasPath = false;
}

float NavMeshAgent::Place(const WalkableArea& area, const glm::vec2& point, float ground, bool settled) {
  const float standing = settled ? ground : area.GroundHeight(point, ground);
  const glm::vec3 at(point.x, standing + baseOffset, point.y);
  Transform& t = GetTransform();
  // An object at the root set again to where it stands would change nothing but the change counts
  // that its readers (and its children's) go by. Under a parent the setting is made, as its local
  // round trip may round.
  if (t.GetParent() || !math::SameBits(t.GetPosition(), at)) t.SetPosition(at);
  return standing;
}

}  // namespace engine
