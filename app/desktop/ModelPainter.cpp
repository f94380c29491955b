/*
 * Turns 3D models into flat pictures and draws them through ImGui. Capture walks an object's tree,
 * projects each mesh straight along z into shaded faces and outline lines, and sorts the resulting
 * parts from far to near. SpeciesPicture and PlayerLookPicture find a template by sprite id,
 * capture it once and keep the result in a shared cache, with failed ids in a second one.
 * DrawFitted then scales a picture into part of a quad and passes it to Draw, so a cached picture
 * serves every size and tint.
 */
#include "app/desktop/ModelPainter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>
#include <imgui.h>

#include "app/desktop/ShapeMesh.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Look.h"

namespace app {

namespace {

using engine::Color;

constexpr int kRoundSegments = 22;                 // curved shapes: round enough at any picture size
const glm::vec3 kTowardsLight = glm::normalize(glm::vec3(-0.45f, 0.75f, -0.5f));  // from the upper left, in front
constexpr std::string_view kCardPrefix = "critlet/";
constexpr std::string_view kBodyPrefix = "critlet-body/";
constexpr std::string_view kSkinPrefix = "skin/";
constexpr std::string_view kHatPrefix = "hat/";
constexpr std::string_view kPlayerTemplate = "core/Player";
constexpr float kFill = 0.92f;                     // share of the space a fitted picture takes

// Ambient light, a little more from above, plus the direct light. A normal pointing straight up
// gets about 1.0, one facing the viewer about 0.76 and one pointing down 0.40. Alpha is left
// alone.
Color Lit(const Color& base, glm::vec3 normal) {
  const float towards = std::max(0.0f, glm::dot(normal, kTowardsLight));
  const float factor = std::min(0.52f + 0.12f * normal.y + 0.48f * towards, 1.15f);
  return {base.r * factor, base.g * factor, base.b * factor, base.a};
}

// Read from right to left: scale, then rotation, then position, which takes a child's points into
// its parent's space.
glm::mat4 LocalMatrix(const engine::Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.GetLocalPosition()) * glm::mat4_cast(t.GetLocalRotation()) *
         glm::scale(glm::mat4(1.0f), t.GetLocalScale());
}

struct Captured {
  ModelPicture::Part part;
  float depth = 0;  // view depth of the part's centre
};

// Adds one mesh as one part, with `m` taking the object's space to view space. The projection has
// no perspective: x and y are kept, and z serves only for sorting.
void AddMesh(const ShapeMesh& mesh, glm::vec3 centre, const Color& color, const Color& outline, const glm::mat4& m,
             std::vector<Captured>& out) {
  // Normals need the inverse transpose to stay perpendicular under uneven scale: with x doubled,
  // (1, 1, 0) must become (0.5, 1, 0) before it is normalised.
  const glm::mat3 normalMatrix = glm::inverse(glm::transpose(glm::mat3(m)));
  std::vector<glm::vec3> view(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) view[i] = glm::vec3(m * glm::vec4(centre + mesh.positions[i], 1));
  const auto normal = [&](glm::vec3 n) {
    const glm::vec3 turned = normalMatrix * n;
    const float length = glm::length(turned);
    // A normal of no length is taken to face the viewer, which avoids dividing by zero.
    return length > 1e-9f ? turned / length : glm::vec3(0, 0, -1);
  };
  Captured captured;
  captured.depth = (m * glm::vec4(centre, 1)).z;
  std::vector<char> front(mesh.faces.size(), 0);
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const MeshFace& face = mesh.faces[f];
    glm::vec3 n = normal(face.normal);
    const bool facing = n.z < 0;
    // Recorded before the hidden faces are skipped, because ClassifyEdge needs the state of every
    // face.
    front[f] = facing ? 1 : 0;
    if (!facing && !mesh.twoSided) continue;
    // The back of a two-sided face is lit as the side being seen, so its normal is turned round;
    // the smooth normals below are turned likewise.
    if (!facing) n = -n;
    ModelPicture::Face drawn;
    for (int i = 0; i < face.count; ++i) {
      const auto index = static_cast<std::size_t>(mesh.corners[static_cast<std::size_t>(face.first + i)]);
      drawn.points.emplace_back(view[index].x, view[index].y);
      const glm::vec3 vn = face.smooth ? normal(mesh.normals[index]) * (facing ? 1.0f : -1.0f) : n;
      drawn.colors.push_back(Lit(color, vn));
    }
    captured.part.faces.push_back(std::move(drawn));
  }
  if (outline.a > 0) {
    for (const MeshEdge& edge : mesh.edges) {
      const EdgeLine kind = ClassifyEdge(mesh, edge, front);
      if (!kind.silhouette && !kind.crease) continue;
      const glm::vec3& a = view[static_cast<std::size_t>(edge.a)];
      const glm::vec3& b = view[static_cast<std::size_t>(edge.b)];
      captured.part.lines.push_back({{a.x, a.y}, {b.x, b.y}, outline, kind.silhouette});
    }
  }
  // A part with no visible face is dropped along with its lines. Capture relies on this when it
  // takes the presence of parts to mean that the bounds were set.
  if (!captured.part.faces.empty()) out.push_back(std::move(captured));
}

// Recurses through the tree, with `m` already holding this object's own transform. The root is
// captured even when inactive; an inactive descendant is left out with everything below it.
void CaptureObject(const engine::GameObject& object, const glm::mat4& m, bool templates, bool isRoot,
                   std::vector<Captured>& out) {
  if (!isRoot && !object.ActiveSelf()) return;
  // Place and size are ignored, as a picture is cached and drawn at many sizes; a shape allowing
  // at most 16 segments gets 16 instead of 22.
  const SegmentChooser segments = [](glm::vec3, float, int low, int high) { return std::clamp(kRoundSegments, low, high); };
  for (const engine::Look* look : object.GetComponents<engine::Look>()) {
    // For a template the component's own enabled flag decides, not whether it is currently shown.
    if (templates ? !look->IsEnabled() : !look->IsShown()) continue;
    for (const LookMesh& mesh : MeshesForLook(*look, segments)) AddMesh(mesh.mesh, mesh.centre, mesh.color, look->outlineColor, m, out);
  }
  for (const engine::Transform* child : object.GetTransform().Children()) {
    if (child->IsDestroyed()) continue;
    CaptureObject(child->GetGameObject(), m * LocalMatrix(*child), templates, false, out);
  }
}

ImVec2 Im(glm::vec2 p) { return {p.x, p.y}; }

}  // namespace

// The root's own transform is not applied here, so `toView` must contain whatever part of it the
// picture needs.
ModelPicture ModelPainter::Capture(const engine::GameObject& root, const glm::mat4& toView, bool templates) {
  std::vector<Captured> captured;
  CaptureObject(root, toView, templates, true, captured);
  // Convex parts far to near: the nearer ones cover what lies behind them.
  std::vector<std::size_t> order(captured.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // View z grows away from the viewer. Being stable, the sort keeps parts of equal depth in tree
  // order, so which one covers the other does not vary.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return captured[a].depth > captured[b].depth; });
  ModelPicture picture;
  glm::vec2 low(1e30f);
  glm::vec2 high(-1e30f);
  for (std::size_t index : order) {
    for (const ModelPicture::Face& face : captured[index].part.faces) {
      for (const glm::vec2& p : face.points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
    }
    // Moved only after the bounds were read; each index occurs once, so no emptied part is visited
    // again.
    picture.parts.push_back(std::move(captured[index].part));
  }
  if (!picture.parts.empty()) {
    picture.low = low;
    picture.high = high;
  }
  return picture;
}

void ModelPainter::Draw(ImDrawList& list, const ModelPicture& picture, const glm::mat3& toScreen, const Color& tint,
                        float lineWidth) {
  // Every vertex samples the atlas's white pixel, so plain colours can share the font texture and
  // need no texture change.
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  const auto screen = [&](glm::vec2 p) { return glm::vec2(toScreen * glm::vec3(p, 1)); };
  for (const ModelPicture::Part& part : picture.parts) {
    for (const ModelPicture::Face& face : part.faces) {
      const int count = static_cast<int>(face.points.size());
      if (count < 3) continue;
      // The reservation must match the writes below exactly: a face of 5 corners takes 5 vertices
      // and 9 indices for its 3 triangles.
      list.PrimReserve((count - 2) * 3, count);
      // Read after PrimReserve, which may start a new vertex offset and set this index back to
      // zero.
      const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
      for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        list.PrimWriteVtx(Im(screen(face.points[k])), white, ToImColor(Multiply(face.colors[k], tint)));
      }
      // A fan from the first corner, which fits convex faces only: four corners give 0-1-2 and
      // 0-2-3.
      for (int i = 2; i < count; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i - 1));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
      }
    }
    // Lines follow their own part's faces, so nearer parts still cover them. Creases are fainter
    // and thinner than the silhouette: 1.2 wide where that is 2.
    for (const ModelPicture::Line& line : part.lines) {
      const Color color = Multiply(line.color, tint);
      list.AddLine(Im(screen(line.from)), Im(screen(line.to)), ToImColor(color, line.silhouette ? 1.0f : 0.35f),
                   line.silhouette ? lineWidth : lineWidth * 0.6f);
    }
  }
}

// Looks up a child of the player's template: "skin/x" is the object at "Skins/x" and "hat/x" the
// one at "HatRig/x". The cache is shared with SpeciesPicture, whose prefixes differ, so the full
// ids cannot clash.
const ModelPicture* ModelPainter::PlayerLookPicture(std::string_view spriteId) {
  const bool skin = spriteId.starts_with(kSkinPrefix);
  if (!skin && !spriteId.starts_with(kHatPrefix)) return nullptr;
  if (auto found = species.find(spriteId); found != species.end()) return &found->second;
  if (missing.find(spriteId) != missing.end()) return nullptr;
  const engine::ContentLibrary* library = engine::ContentLibrary::Current();
  const engine::GameObject* player = library ? library->FindTemplate(kPlayerTemplate) : nullptr;
  const std::string path = std::string(skin ? "Skins/" : "HatRig/") +
                           std::string(spriteId.substr(skin ? kSkinPrefix.size() : kHatPrefix.size()));
  const engine::Transform* look = player ? player->GetTransform().Find(path) : nullptr;
  ModelPicture picture;
  if (look) {
    // The look on its own, facing the viewer and seen a little from above, at its place on the player.
    const engine::Transform& t = *look;
    // The look's own scale, rotation and position come first and the view's turn last, since
    // Capture leaves the root's transform to its caller.
    picture = Capture(look->GetGameObject(),
                      glm::mat4_cast(engine::math::Euler(glm::vec3(8, 190, 0))) *
                          glm::translate(glm::mat4(1.0f), t.GetLocalPosition()) * glm::mat4_cast(t.GetLocalRotation()) *
                          glm::scale(glm::mat4(1.0f), t.GetLocalScale()),
                      true);
  }
  // Covers a missing library, template or child as well as a look with nothing visible. The id is
  // remembered, so later calls return at the check above without searching again.
  if (picture.Empty()) {
    missing.emplace(std::string(spriteId), true);
    return nullptr;
  }
  return &species.emplace(std::string(spriteId), std::move(picture)).first->second;
}

// The two prefixes part at the character after "critlet", so an id matches one at most. Both lead
// to the same template under "critlets/", but each full id has its own cached picture from its own
// angle.
const ModelPicture* ModelPainter::SpeciesPicture(std::string_view spriteId) {
  const bool card = spriteId.starts_with(kCardPrefix);
  const bool body = spriteId.starts_with(kBodyPrefix);
  if (!card && !body) return nullptr;
  if (auto found = species.find(spriteId); found != species.end()) return &found->second;
  if (missing.find(spriteId) != missing.end()) return nullptr;
  const engine::ContentLibrary* library = engine::ContentLibrary::Current();
  const std::string_view form = spriteId.substr(card ? kCardPrefix.size() : kBodyPrefix.size());
  const engine::GameObject* model = library ? library->FindTemplate("critlets/" + std::string(form)) : nullptr;
  ModelPicture picture;
  if (model) {
    // Facing the viewer (a turn of 180 degrees), seen a little from above; the card from three quarters.
    const glm::quat turn = engine::math::Euler(card ? glm::vec3(12, 205, 0) : glm::vec3(8, 190, 0));
    // Only the root's scale is taken over. Its position and rotation are left out, so that every
    // species is seen from the same direction.
    picture = Capture(*model, glm::mat4_cast(turn) * glm::scale(glm::mat4(1.0f), model->GetTransform().GetLocalScale()),
                      true);
  }
  if (picture.Empty()) {
    missing.emplace(std::string(spriteId), true);
    return nullptr;
  }
  // The pointer refers to the cache's own entry; the caller does not own it.
  return &species.emplace(std::string(spriteId), std::move(picture)).first->second;
}

void ModelPainter::DrawFitted(ImDrawList& list, const ModelPicture& picture, const Quad& quad, glm::vec2 from, glm::vec2 to,
                              const Color& tint) {
  // The target's corner and two edge vectors are taken from the quad, so the picture turns with a
  // rotated one.
  const glm::vec2 origin = QuadPoint(quad, from);
  const glm::vec2 across = QuadPoint(quad, {to.x, from.y}) - origin;
  const glm::vec2 up = QuadPoint(quad, {from.x, to.y}) - origin;
  const float width = glm::length(across);
  const float height = glm::length(up);
  const glm::vec2 size = picture.high - picture.low;
  // Keeps the divisions below from meeting zero and skips targets of less than a pixel.
  if (width < 1 || height < 1 || size.x <= 0 || size.y <= 0) return;
  // The tighter direction decides, which keeps the proportions: a 2 by 2 picture in 100 by 50
  // pixels gets 25 * 0.92 = 23 pixels per unit and ends up 46 high.
  const float scale = std::min(width / size.x, height / size.y) * kFill;
  const glm::vec2 right = across / width;
  const glm::vec2 upward = up / height;
  const glm::vec2 centre = origin + (across + up) * 0.5f;
  const glm::vec2 middle = (picture.low + picture.high) * 0.5f;
  glm::mat3 toScreen(1.0f);
  toScreen[0] = glm::vec3(right * scale, 0);
  toScreen[1] = glm::vec3(upward * scale, 0);
  // This offset puts the middle of the picture's bounds on the centre of the target, wherever the
  // model's origin lies.
  toScreen[2] = glm::vec3(centre - (right * middle.x + upward * middle.y) * scale, 1);
  // Lines grow with the picture within limits: 100 pixels give 1.2, while 50 would give 0.6 and
  // are raised to 0.8.
  const float line = std::clamp(std::min(width, height) * 0.012f, 0.8f, 2.2f);
  Draw(list, picture, toScreen, tint, line);
}

}  // namespace app
