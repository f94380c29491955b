/*
 * Turns mouse and touch input into presses, clicks, drags and scrolls on interface objects, and
 * lists what is drawn from back to front. Both rest on flat element lists, one tree per canvas,
 * which Refresh brings up to date when the interface stamp moves and Groups filters and sorts. Hit
 * tests search those groups for the topmost element under a point, minding the scroll views that
 * clip it. BeginFrame feeds Press, Move and Release, which share one record per pointer in
 * `pointers`. Queries must call Groups before using an index into the lists, as a rebuild
 * renumbers them.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/core/ComponentIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Look.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

float Distance(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

UiSystem* UiSystem::Current() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::BeginFrame() {
  const InputSystem* input = Input::System();
  if (!input) return;
  const glm::vec2 mouse = input->MousePosition();
  if (input->MouseScroll() != glm::vec2(0.0f)) Wheel(mouse, input->MouseScroll());
  if (input->GetMouseButtonDown(0)) {
    Press(kMousePointer, mouse);
  } else if (input->GetMouseButton(0)) {
    Move(kMousePointer, mouse);
  } else if (input->GetMouseButtonUp(0)) {
    // The last position is handled as a move first. A pointer that jumps past the drag threshold
    // in its final frame then counts as a drag, and Release does not click.
    Move(kMousePointer, mouse);
    Release(kMousePointer, mouse);
  }
  // A copy: handlers may feed input, though what they feed is only latched next frame.
  const std::vector<Touch> touches = input->Touches();
  for (const Touch& touch : touches) {
    switch (touch.phase) {
      case TouchPhase::Began: Press(touch.fingerId, touch.position); break;
      case TouchPhase::Moved: Move(touch.fingerId, touch.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended:
        Move(touch.fingerId, touch.position);
        Release(touch.fingerId, touch.position);
        break;
    }
  }
}

void UiSystem::SceneUnloading(Scene& scene) {
  (void)scene;
  // A press held across the unload is forgotten: later moves and the release find no record for
  // its id and do nothing, so no click reaches the next scene.
  pointers.clear();
  openDropdown = nullptr;
  focusedField = nullptr;
}

bool UiSystem::IsPointerOverUI(glm::vec2 screenPoint) const {
  // While a list is open every point counts as over the interface, since the next press goes to
  // the list wherever it lands. Parts under a joystick do not count, because HitArea leaves them
  // out.
  return GetOpenDropdown() != nullptr || TopHit(screenPoint) != nullptr;
}

std::vector<UiRaycastHit> UiSystem::RaycastAll(glm::vec2 screenPoint) const {
  std::vector<UiRaycastHit> hits;
  Raycast(screenPoint, hits);
  return hits;
}

void UiSystem::Raycast(glm::vec2 screenPoint, std::vector<UiRaycastHit>& hits) const {
  hits.clear();
  const Camera* camera = Camera::Main();
  Groups(camera);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    Canvas* canvas = groups[g].canvas.Get();
    if (!canvas) continue;
    const Tree& tree = trees[groups[g].tree];
    for (uint32_t i = NextShown(tree, tree.begin); i < tree.end; i = NextShown(tree, i + 1)) {
      if (!Hits(tree, elements[i], screenPoint, camera)) continue;
      hits.push_back(UiRaycastHit{Ref<Component>(elements[i].component), Ref<Canvas>(canvas), static_cast<int>(g),
                                  static_cast<int>(i - tree.begin)});
    }
  }
  // Topmost first: a later group, then a later element, is drawn over what came before. Hits of
  // (group 0, order 5), (1, 2) and (1, 7) come out as (1, 7), (1, 2), (0, 5). The order counts
  // object markers too, so it has gaps and only its comparison means something.
  std::stable_sort(hits.begin(), hits.end(), [](const UiRaycastHit& a, const UiRaycastHit& b) {
    return a.group != b.group ? a.group > b.group : a.order > b.order;
  });
}

Component* UiSystem::TopHit(glm::vec2 screenPoint) const {
  const Camera* camera = Camera::Main();
  if (stillDepth > 0) return StillTopHit(screenPoint, camera);
  // The first of Raycast's order without listing the rest: the last hit of the last group that has one.
  Groups(camera);
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    if (!group->canvas.Get()) continue;
    const Tree& tree = trees[group->tree];
    Component* top = nullptr;
    for (uint32_t i = NextShown(tree, tree.begin); i < tree.end; i = NextShown(tree, i + 1)) {
      if (Hits(tree, elements[i], screenPoint, camera)) top = elements[i].component;
    }
    if (top) return top;
  }
  return nullptr;
}

// Gives TopHit's answer for many points during one hold. The first call stores the screen corners
// and bounding box of each element that can be hit; later calls only compare numbers, and test the
// clips just for a quad that contains the point. The stored corners belong to the camera of that
// first call.
Component* UiSystem::StillTopHit(glm::vec2 screenPoint, const Camera* camera) const {
  Groups(camera);
  if (!hitsStill) {
    hitsStill = true;
    stillHits.clear();
    stillGroupEnd.clear();
    for (const Group& group : groups) {
      const Tree& tree = trees[group.tree];
      for (uint32_t i = NextShown(tree, tree.begin); i < tree.end; i = NextShown(tree, i + 1)) {
        const RectTransform* area = group.canvas.Get() ? HitArea(elements[i]) : nullptr;
        StillHit hit;
        if (!area || !area->GetScreenCorners(hit.corners, camera)) continue;
        hit.element = i;
        hit.low = hit.high = hit.corners[0];
        for (const glm::vec2& c : hit.corners) {
          hit.low = glm::min(hit.low, c);
          hit.high = glm::max(hit.high, c);
        }
        stillHits.push_back(hit);
      }
      // Pushed even for a group without hits, so that the index here stays the index in `groups`.
      // Ends of 4, 4 and 9 mean that the second group is empty and the third owns hits 4 to 8.
      stillGroupEnd.push_back(static_cast<uint32_t>(stillHits.size()));
    }
  }
  for (std::size_t g = stillGroupEnd.size(); g-- > 0;) {
    const uint32_t begin = g == 0 ? 0 : stillGroupEnd[g - 1];
    const Tree& tree = trees[groups[g].tree];
    // Backwards, because the last element listed is the one drawn on top; the first match is the
    // answer.
    for (uint32_t k = stillGroupEnd[g]; k-- > begin;) {
      const StillHit& hit = stillHits[k];
      if (screenPoint.x < hit.low.x || screenPoint.y < hit.low.y || screenPoint.x > hit.high.x ||
          screenPoint.y > hit.high.y || !RectTransform::QuadContains(hit.corners, screenPoint)) {
        continue;
      }
      const Element& element = elements[hit.element];
      if (InsideClips(tree, element, screenPoint, camera)) return element.component;
    }
  }
  return nullptr;
}

const RectTransform* UiSystem::HitArea(const Element& element) const {
  const Component& component = *element.component;
  // Parts of a joystick are passed over, so a press on them finds no hit and Press goes on to
  // JoystickAt.
  if (element.underJoystick || component.IsDestroyed()) return nullptr;
  switch (element.kind) {
    case ElementKind::Graphic: {
      const auto& graphic = static_cast<const Graphic&>(component);
      return graphic.raycastTarget && graphic.IsActiveAndEnabled() ? element.rect : nullptr;
    }
    case ElementKind::Control:
      return static_cast<const Selectable&>(component).IsInteractable() ? element.rect : nullptr;
    case ElementKind::Scroll: {
      const auto& scroll = static_cast<const ScrollRect&>(component);
      // The view is the area here, not the object's own rectangle, so a drag or the wheel also
      // works in gaps between the content's elements.
      return scroll.IsActiveAndEnabled() ? scroll.GetViewport() : nullptr;
    }
    case ElementKind::Object:
    case ElementKind::Model:
      return nullptr;  // models are drawn, never hit
  }
  return nullptr;
}

bool UiSystem::Hits(const Tree& tree, const Element& element, glm::vec2 screenPoint, const Camera* camera) const {
  const RectTransform* area = HitArea(element);
  return area && area->ContainsScreenPoint(screenPoint, camera) && InsideClips(tree, element, screenPoint, camera);
}

bool UiSystem::InsideClips(const Tree& tree, const Element& element, glm::vec2 screenPoint, const Camera* camera) const {
  // Goes from the innermost scroll view outwards until the number is -1; the point must lie in
  // every view on the way. Numbers count from the tree's clipBegin. A disabled ScrollRect still
  // clips, while a destroyed one or one without a view rectangle does not.
  for (int c = element.clip; c >= 0; c = clips[tree.clipBegin + static_cast<std::size_t>(c)].outer) {
    const ScrollRect* scroll = clips[tree.clipBegin + static_cast<std::size_t>(c)].scroll;
    const RectTransform* view = scroll->IsDestroyed() ? nullptr : scroll->GetViewport();
    if (view && !view->ContainsScreenPoint(screenPoint, camera)) return false;
  }
  return true;
}

// Holds nest, and only the outermost starts and ends one. Until it ends, Groups keeps its first
// lists and StillTopHit its first corners, so changes to the interface made meanwhile are not seen
// by them.
UiSystem::Still::Still(const UiSystem& held) : ui(held) {
  static uint64_t holds = 0;
  if (ui.stillDepth++ > 0) return;
  // Counted up before use, so a hold is never 0, which means none. The number must be new each
  // time: a rectangle remembers the hold it was last checked in, and a repeated number would pass
  // an old placement as checked.
  current = ++holds;
  RectTransform::HoldStill(current);
}

UiSystem::Still::~Still() {
  if (--ui.stillDepth > 0) return;
  ui.groupsStill = false;
  ui.hitsStill = false;
  current = 0;
  RectTransform::HoldStill(0);
}

Selectable* UiSystem::FindPressTarget(glm::vec2 screenPoint) const {
  if (Dropdown* open = GetOpenDropdown()) return open;
  Selectable* control = ControlAt(screenPoint);
  // A control that is not interactable ends the search with null; no control further up is tried
  // in its place.
  return control && control->IsInteractable() ? control : nullptr;
}

std::vector<Ref<Canvas>> UiSystem::CanvasesInDrawOrder() const {
  std::vector<Ref<Canvas>> canvases;
  Groups(Camera::Main());
  for (const Group& group : groups) canvases.push_back(group.canvas);
  return canvases;
}

std::vector<Ref<Graphic>> UiSystem::GraphicsInDrawOrder() const {
  std::vector<Ref<Graphic>> graphics;
  Groups(Camera::Main());
  for (const Group& group : groups) {
    const Tree& tree = trees[group.tree];
    for (uint32_t i = NextShown(tree, tree.begin); i < tree.end; i = NextShown(tree, i + 1)) {
      const Element& element = elements[i];
      if (element.kind != ElementKind::Graphic || !element.rect) continue;
      auto* graphic = static_cast<Graphic*>(element.component);
      if (graphic->IsActiveAndEnabled()) graphics.emplace_back(graphic);
    }
  }
  return graphics;
}

std::vector<UiDrawItem> UiSystem::DrawItemsInDrawOrder() const {
  std::vector<UiDrawItem> items;
  Groups(Camera::Main());
  for (const Group& group : groups) {
    const Tree& tree = trees[group.tree];
    const GameObject* lastModel = nullptr;
    for (uint32_t i = NextShown(tree, tree.begin); i < tree.end; i = NextShown(tree, i + 1)) {
      const Element& element = elements[i];
      if (element.kind == ElementKind::Graphic) {
        auto* graphic = static_cast<Graphic*>(element.component);
        if (graphic->IsActiveAndEnabled() && element.rect) items.push_back({Ref<Graphic>(graphic), {}});
      } else if (element.kind == ElementKind::Model && group.screen) {
        // A model is drawn where its root comes in the tree, all of it at once.
        if (!static_cast<const Look*>(element.component)->IsShown() || element.model == lastModel) continue;
        // The Looks of one model follow each other in the tree and share its root, so comparing
        // with the last root is enough to list a model of several Looks once.
        lastModel = element.model;
        items.push_back({{}, Ref<GameObject>(element.model)});
      }
    }
  }
  return items;
}

Dropdown* UiSystem::GetOpenDropdown() const {
  Dropdown* open = openDropdown.Get();
  // The reference may outlive the open state: a list that was collapsed, disabled or hidden with
  // its object counts as closed without anyone clearing it.
  return open && open->IsExpanded() && open->IsActiveAndEnabled() ? open : nullptr;
}

InputField* UiSystem::GetFocusedInputField() const {
  InputField* field = focusedField.Get();
  return field && field->IsFocused() ? field : nullptr;
}

void UiSystem::SetOpenDropdown(Dropdown* open, Dropdown* closing) {
  if (!open) {
    // Only the list that is recorded may clear the record; a late close from an earlier list
    // leaves the newer one open.
    if (openDropdown.Get() == closing) openDropdown = nullptr;
    return;
  }
  Dropdown* previous = openDropdown.Get();
  // Recorded before the previous list is hidden. Should Hide report back with that list as
  // `closing`, it no longer matches and the new entry stays.
  openDropdown = open;
  if (previous && previous != open) previous->Hide();
}

void UiSystem::SetFocusedInputField(InputField* field, InputField* leaving) {
  if (!field) {
    if (focusedField.Get() == leaving) focusedField = nullptr;
    return;
  }
  InputField* previous = focusedField.Get();
  // The same order as for dropdowns: the new field is in place before the old one is told to stop,
  // so the old one leaving cannot clear it.
  focusedField = field;
  if (previous && previous != field) previous->DeactivateInputField();
}

void UiSystem::Refresh() const {
  const uint64_t stamp = Engine::CurrentInterfaceStamp();
  // A stamp of 0 gives nothing to compare with, so the lists are then built on every call and no
  // kept tree is used.
  if (stamp != 0 && stamp == builtStamp) return;
  // Set before the trees are built, since AddTree and AddElements record it as the stamp they were
  // built at.
  builtStamp = stamp;
  // The last lists are read while the new ones are written; swapped, both keep their memory.
  trees.swap(keptTrees);
  elements.swap(keptElements);
  clips.swap(keptClips);
  trees.clear();
  elements.clear();
  clips.clear();
  canvasesAbove.clear();
  // Inactive ones too: showing a screen changes no shape, only what is read at each use.
  FindObjectsOfType<Canvas>(canvasScratch, true);
  std::size_t cursor = 0;
  for (Canvas* canvas : canvasScratch) AddTree(*canvas, stamp != 0 ? KeptTree(*canvas, cursor) : nullptr);
}

// Each tree's lists are kept between collections and built again in part: a change marks the objects
// from where it happened up to the canvas (Engine::TouchInterface), so a tree whose canvas is unmarked
// moves over whole, and in a marked one only the marked children of the canvas are walked again. A
// screen of a thousand elements is walked again when something in it changes, not when a popup beside
// it comes and goes.

const UiSystem::Tree* UiSystem::KeptTree(const Canvas& canvas, std::size_t& cursor) const {
  // Kept trees are only compared by address: their canvases may be gone. A new canvas at a freed one's
  // address marked its object's shape as it came, so it is never taken for the old one.
  const std::size_t count = keptTrees.size();
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t i = (cursor + n) % count;
    if (keptTrees[i].canvas != &canvas) continue;
    cursor = i + 1;
    return &keptTrees[i];
  }
  return nullptr;
}

bool UiSystem::TakeKeptChild(const GameObject& child, const Tree& kept, uint32_t& cursor) const {
  // Marked after the kept tree was built, so the child must be walked again.
  if (child.InterfaceShape() > kept.builtAt) return false;
  // The children's markers follow the root's marker and elements, each one's subtree up to the next.
  uint32_t first = kept.begin + 1;
  while (first < kept.end && keptElements[first].kind != ElementKind::Object) ++first;
  if (first >= kept.end) return false;
  // Starts where the last taken child ended, which is the next child as long as their order holds.
  // Otherwise the search hops from sibling to sibling by skipTo and wraps to the first once before
  // giving up.
  uint32_t at = cursor > first && cursor < kept.end ? cursor : first;
  bool wrapped = false;
  while (keptElements[at].object != &child) {
    at = at < kept.end ? kept.begin + keptElements[at].skipTo : kept.end;
    if (at >= kept.end) {
      if (wrapped) return false;
      wrapped = true;
      at = first;
    }
  }
  const uint32_t end = kept.begin + keptElements[at].skipTo;
  cursor = end;
  // Its scroll views come with it, numbered anew.
  int lowest = -1, highest = -1;
  for (uint32_t i = at; i < end; ++i) {
    const int c = keptElements[i].clip;
    if (c < 0) continue;
    lowest = lowest < 0 ? c : std::min(lowest, c);
    highest = std::max(highest, c);
  }
  // The root has no scroll view of its own when a kept tree gets here, so the numbers found belong
  // to this subtree. If they were 3 to 4 and the new tree has 1 clip so far, the shift is -2 and
  // they become 1 to 2.
  const int shift = static_cast<int>(clips.size() - buildingClips) - lowest;
  for (int c = lowest; c >= 0 && c <= highest; ++c) {
    Clip clip = keptClips[kept.clipBegin + static_cast<std::size_t>(c)];
    if (clip.outer >= 0) clip.outer += shift;
    clips.push_back(clip);
  }
  // Unsigned: the subtree may move up or down the tree; the sum wraps to its new place.
  const uint32_t move = (static_cast<uint32_t>(elements.size()) - building) - (at - kept.begin);
  for (uint32_t i = at; i < end; ++i) {
    Element element = keptElements[i];
    if (element.clip >= 0) element.clip += shift;
    if (element.kind == ElementKind::Object) element.skipTo += move;
    elements.push_back(element);
  }
  return true;
}

void UiSystem::AddTree(Canvas& canvas, const Tree* kept) const {
  Tree tree;
  tree.canvas = &canvas;
  const RectTransform* rect = canvas.GetComponent<RectTransform>();
  tree.root = rect ? rect->GetRootCanvas() : &canvas;
  tree.aboveBegin = static_cast<uint32_t>(canvasesAbove.size());
  for (const Transform* t = canvas.GetTransform().GetParent(); t; t = t->GetParent()) {
    if (Canvas* above = t->GetGameObject().GetComponent<Canvas>()) canvasesAbove.push_back(above);
  }
  tree.aboveEnd = static_cast<uint32_t>(canvasesAbove.size());
  // `building` and `buildingClips` are the starts that AddElements and TakeKeptChild count from.
  // Numbers relative to the tree let a whole tree be copied elsewhere unchanged.
  tree.begin = building = static_cast<uint32_t>(elements.size());
  tree.clipBegin = buildingClips = static_cast<uint32_t>(clips.size());
  if (kept && kept->builtAt >= canvas.GetGameObject().InterfaceShape()) {
    // Unchanged since it was listed: its elements and scroll views move over as they are (their
    // numbers count from the tree's start).
    tree.builtAt = kept->builtAt;
    tree.plainRoot = kept->plainRoot;
    clips.insert(clips.end(), keptClips.begin() + kept->clipBegin, keptClips.begin() + kept->clipEnd);
    elements.insert(elements.end(), keptElements.begin() + kept->begin, keptElements.begin() + kept->end);
  } else {
    tree.builtAt = builtStamp;
    const GameObject& object = canvas.GetGameObject();
    // A ScrollRect or Joystick on the canvas object changes the clip or joystick flag of
    // everything below it. Children are taken over singly only when neither the old nor the new
    // root has one, as their stored values would not fit otherwise.
    tree.plainRoot = !object.GetComponent<ScrollRect>() && !object.GetComponent<Joystick>();
    AddElements(canvas.GetGameObject(), true, -1, false, kept && kept->plainRoot && tree.plainRoot ? kept : nullptr);
  }
  tree.end = static_cast<uint32_t>(elements.size());
  tree.clipEnd = static_cast<uint32_t>(clips.size());
  trees.push_back(tree);
}

// Lists the object depth first: its marker, its components, then its children. Later entries are
// thus drawn over earlier ones, and a subtree is one unbroken run that can be skipped or copied.
void UiSystem::AddElements(GameObject& object, bool isRoot, int clip, bool underJoystick, const Tree* kept) const {
  if (object.IsDestroyed()) return;
  // A canvas below another draws as a group of its own.
  if (!isRoot && object.GetComponent<Canvas>()) return;
  // Nothing is drawn or hit below an object without interface parts (a sound played under a screen):
  // left out, it comes and goes without the list being built again.
  if (!isRoot && !HoldsInterfaceParts(object)) return;
  const bool joystick = underJoystick || object.GetComponent<Joystick>() != nullptr;
  RectTransform* rect = object.GetComponent<RectTransform>();
  // Kept as an index because the vector may move as it grows. The marker's skipTo is filled in at
  // the end, when the subtree's length is known.
  const std::size_t marker = elements.size();
  Element objectMarker;
  objectMarker.kind = ElementKind::Object;
  objectMarker.object = &object;
  elements.push_back(objectMarker);
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) continue;
    Element element;
    element.component = component.get();
    element.rect = rect;
    element.underJoystick = joystick;
    element.clip = clip;
    if (ComponentAs<Graphic>(component.get())) {
      element.kind = ElementKind::Graphic;
    } else if (ComponentAs<Selectable>(component.get())) {
      element.kind = ElementKind::Control;
    } else if (ComponentAs<ScrollRect>(component.get())) {
      element.kind = ElementKind::Scroll;
    } else if (ComponentAs<Look>(component.get())) {
      // The model's root is the last object up the tree before one with a rectangle.
      if (rect) continue;
      // With a Look on a sword held by a knight, and the knight under a panel that has a
      // rectangle, the knight is the root. A Look with no rectangle anywhere above it is not
      // listed.
      const Transform* root = &object.GetTransform();
      while (root->GetParent() && !root->GetParent()->GetGameObject().GetComponent<RectTransform>()) root = root->GetParent();
      if (!root->GetParent()) continue;
      element.kind = ElementKind::Model;
      element.model = &root->GetGameObject();
    } else {
      continue;
    }
    elements.push_back(element);
  }
  int inner = clip;
  if (ScrollRect* scroll = object.GetComponent<ScrollRect>()) {
    clips.push_back(Clip{scroll, clip});
    // Only the children get the new clip. The object's own components keep the outer one, so a
    // scroll view does not clip itself.
    inner = static_cast<int>(clips.size() - buildingClips) - 1;
  }
  uint32_t cursor = 0;
  for (Transform* child : object.GetTransform().Children()) {
    if (child->IsDestroyed()) continue;
    if (kept && TakeKeptChild(child->GetGameObject(), *kept, cursor)) continue;
    AddElements(child->GetGameObject(), false, inner, joystick);
  }
  elements[marker].skipTo = static_cast<uint32_t>(elements.size()) - building;
  object.MarkInterfaceListed(builtStamp);
}

// Gives the next component entry at or after `i`, or tree.end. A marker of an active object is
// stepped over; one of an inactive or destroyed object jumps to its skipTo, so a hidden marker at
// offset 3 with skipTo 9 goes straight to offset 9. Activity is read here at each use, which is
// why showing a screen needs no rebuild.
uint32_t UiSystem::NextShown(const Tree& tree, uint32_t i) const {
  while (i < tree.end && elements[i].kind == ElementKind::Object) {
    const GameObject& object = *elements[i].object;
    i = object.IsDestroyed() || !object.ActiveInHierarchy() ? tree.begin + elements[i].skipTo : i + 1;
  }
  return i;
}

bool UiSystem::Shown(const Tree& tree) const {
  if (!tree.canvas->IsActiveAndEnabled()) return false;
  // A disabled canvas above hides a canvas below it too.
  for (uint32_t i = tree.aboveBegin; i < tree.aboveEnd; ++i) {
    const Canvas* above = canvasesAbove[i];
    if (!above->IsDestroyed() && !above->IsEnabled()) return false;
  }
  return true;
}

void UiSystem::Groups(const Camera* camera) const {
  if (groupsStill) return;
  // Outside a hold this stays false and the groups are sorted afresh on each call; inside one the
  // first call's result serves until the hold ends.
  groupsStill = stillDepth > 0;
  Refresh();
  groups.clear();
  int sceneOrder = 0;
  for (uint32_t i = 0; i < trees.size(); ++i) {
    const Tree& tree = trees[i];
    const Canvas& canvas = *tree.canvas;
    if (canvas.IsDestroyed() || !canvas.GetGameObject().ActiveInHierarchy()) continue;
    const int created = sceneOrder++;
    if (!Shown(tree)) continue;
    Group group;
    group.canvas = Ref<Canvas>(tree.canvas);
    group.sortingOrder = canvas.sortingOrder;
    group.sceneOrder = created;
    group.tree = i;
    group.screen = !tree.root || tree.root->IsScreenSpace();
    if (group.screen && tree.root && !tree.root->IsCameraShown()) continue;
    if (!group.screen) {
      if (!camera) continue;  // a world canvas is seen through the main camera only
      group.distance = camera->WorldToScreenPoint(canvas.GetTransform().GetPosition()).z;
    }
    groups.push_back(group);
  }
  // From back to front: world canvases come before screen ones whatever their sortingOrder. World
  // canvases of order 0 at depths 12 and 5 and a screen canvas of order -1 sort as 12, 5, screen.
  // Equal orders fall back to depth for world canvases, then to scene order.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    if (a.screen != b.screen) return !a.screen;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (!a.screen && a.distance != b.distance) return a.distance > b.distance;
    return a.sceneOrder < b.sceneOrder;
  });
}

Selectable* UiSystem::ControlAt(glm::vec2 screenPoint) const {
  Component* top = TopHit(screenPoint);
  return top ? ControlAbove(top->GetGameObject()) : nullptr;
}

Selectable* UiSystem::ControlAbove(GameObject& object) {
  for (Transform* t = &object.GetTransform(); t; t = t->GetParent()) {
    for (Selectable* control : t->GetGameObject().GetComponents<Selectable>()) {
      // Enabled is enough here, interactable or not: a control that is not interactable still ends
      // the search, so the press does not reach a control behind or above it.
      if (control->IsActiveAndEnabled()) return control;
    }
  }
  return nullptr;
}

ScrollRect* UiSystem::ScrollAbove(GameObject& object) {
  for (Transform* t = &object.GetTransform(); t; t = t->GetParent()) {
    ScrollRect* scroll = t->GetGameObject().GetComponent<ScrollRect>();
    if (scroll && scroll->IsActiveAndEnabled()) return scroll;
  }
  return nullptr;
}

Joystick* UiSystem::JoystickAt(glm::vec2 screenPoint) {
  Joystick* found = nullptr;
  // The last created is taken as the topmost.
  for (Joystick* stick : FindObjectsOfType<Joystick>()) {
    if (stick->IsShown() && stick->ContainsScreenPoint(screenPoint)) found = stick;
  }
  return found;
}

UiSystem::Pointer* UiSystem::FindPointer(int id) {
  for (Pointer& pointer : pointers) {
    if (pointer.id == id) return &pointer;
  }
  return nullptr;
}

void UiSystem::Press(int id, glm::vec2 point) {
  // Keeps one record per id, so FindPointer cannot return an older press that had no release.
  std::erase_if(pointers, [id](const Pointer& p) { return p.id == id; });
  Pointer pointer;
  pointer.id = id;
  pointer.pressedAt = point;
  pointer.last = point;

  // An open list sits over everything: a row chooses, anything else closes it; the press ends there.
  if (Dropdown* open = GetOpenDropdown()) {
    const int option = open->OptionAt(point);
    const Ref<Dropdown> list(open);
    // Hiding may run code that destroys the list, so it is looked up again before the choice is
    // set. OptionAt comes first, while the rows are still open.
    open->Hide();
    if (Dropdown* still = list.Get(); still && option >= 0) still->SetValue(option);
    pointer.consumed = true;
    pointers.push_back(pointer);
    return;
  }

  Component* top = TopHit(point);
  if (top) {
    // Held as references, because ending the edit below may destroy either of them before it is
    // used.
    const Ref<Selectable> control(ControlAbove(top->GetGameObject()));
    const Ref<ScrollRect> scroll(ScrollAbove(top->GetGameObject()));
    // Ending an edit runs its bindings, which may change the interface under the pointer.
    if (InputField* field = GetFocusedInputField(); field && field != control.Get()) field->DeactivateInputField();
    if (Selectable* taker = control.Get(); taker && taker->IsInteractable()) {
      pointer.pressed = taker;
      taker->SetPressed(true);
      taker->OnPointerDown(point);
    }
    pointer.scroll = scroll;
    pointers.push_back(pointer);
    return;
  }

  if (InputField* field = GetFocusedInputField()) field->DeactivateInputField();
  if (Joystick* stick = JoystickAt(point)) {
    // A second finger on a stick already in use only raises its touch event. Its record has no
    // joystick, so its moves and release leave the first finger's drag alone.
    if (stick->IsDragged()) {
      stick->RaiseTouchDown(point);
    } else {
      pointer.joystick = stick;
      stick->BeginDrag(id, point);
    }
  }
  pointers.push_back(pointer);
}

void UiSystem::Move(int id, glm::vec2 point) {
  Pointer* pointer = FindPointer(id);
  if (!pointer) return;
  if (pointer->consumed) {
    pointer->last = point;
    return;
  }
  if (Joystick* stick = pointer->joystick.Get()) {
    if (stick->IsShown() && stick->IsDragged() && stick->dragPointer == id) {
      stick->Drag(point);
    } else {
      pointer->joystick = nullptr;  // hidden or released by the game: this press no longer drives it
    }
  }
  ScrollRect* scroll = pointer->scroll.Get();
  if (scroll && !scroll->IsActiveAndEnabled()) scroll = nullptr;
  // Once past the threshold the press belongs to the scroll view: the control is let go and
  // cleared, so it cannot be clicked even if the pointer comes back.
  if (scroll && !pointer->dragging && Distance(point, pointer->pressedAt) > dragThreshold) {
    pointer->dragging = true;
    if (Selectable* control = pointer->pressed.Get()) control->SetPressed(false);
    pointer->pressed = nullptr;
  }
  const glm::vec2 last = pointer->last;
  pointer->last = point;
  if (scroll && pointer->dragging) {
    // Counted from the last position, not from the press. With a threshold of 10, moves to 6 and
    // then 14 scroll by 8, so the content does not jump by the whole distance.
    scroll->DragBy(point - last);
  } else if (Selectable* control = pointer->pressed.Get()) {
    // Sliding off the control drops the pressed look and sliding back restores it; the press
    // itself is kept until release.
    control->SetPressed(ControlAt(point) == control);
  }
}

void UiSystem::Release(int id, glm::vec2 point) {
  Pointer* found = FindPointer(id);
  if (!found) return;
  // Copied and erased before any call out, since a click handler may change `pointers`, for
  // instance by unloading the scene.
  const Pointer pointer = *found;
  std::erase_if(pointers, [id](const Pointer& p) { return p.id == id; });
  if (Joystick* stick = pointer.joystick.Get(); stick && stick->IsDragged() && stick->dragPointer == id) stick->EndDrag();
  if (pointer.consumed) return;
  Selectable* control = pointer.pressed.Get();
  if (!control) return;
  control->SetPressed(false);
  // The control is checked again because it may have been disabled or covered since the press. The
  // click comes last, so the handler is free to destroy the control.
  if (!pointer.dragging && control->IsInteractable() && ControlAt(point) == control) control->OnPointerClick(point);
}

void UiSystem::Wheel(glm::vec2 point, glm::vec2 notches) const {
  if (GetOpenDropdown()) return;
  Component* top = TopHit(point);
  if (!top) return;
  // The nearest enabled scroll view takes the wheel even when it is already at its edge; an outer
  // one is not tried.
  if (ScrollRect* scroll = ScrollAbove(top->GetGameObject())) scroll->ScrollBy(notches);
}

UiSystem& InstallUi(Engine& engine) {
  // Installing twice gives back the first system. Input is installed before the new one, as
  // BeginFrame reads it.
  if (UiSystem* existing = engine.GetSystem<UiSystem>()) return *existing;
  InstallInput(engine);
  return engine.AddSystem(std::make_unique<UiSystem>());
}

}  // namespace engine
