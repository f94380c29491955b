// Hands the pointer to the interface each frame, right after input: presses, clicks, toggles, dropdown
// choices, scroll drags and the wheel; a press that no interface element takes drives the joystick.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Canvas;
class Component;
class Dropdown;
class GameObject;
class Graphic;
class InputField;
class Joystick;
class RectTransform;
class ScrollRect;
class Selectable;

/// One element under a screen point.
struct UiRaycastHit {
  Ref<Component> element;  // the graphic, control or scroll view hit
  Ref<Canvas> canvas;      // the canvas it is drawn in
  int group = 0;           // position of that canvas in the drawing order
  int order = 0;           // position of the element in its canvas's drawing order
};

/// One thing the interface draws: a graphic, or a model standing on a screen canvas.
struct UiDrawItem {
  Ref<Graphic> graphic;   // a shown graphic, or
  Ref<GameObject> model;  // the root of a model: an object without a RectTransform under one that has one
};

/// The pointer is the mouse's primary button and every touch, each followed on its own.
/// The UI ray cast: elements under a point are the shown raycast-target images and texts, the
/// interactable controls (over their own rectangles) and the enabled scroll views, on active objects,
/// inside the views of the scroll views above them, on enabled canvases (world canvases only with a main
/// camera), never under a joystick. The topmost is the last drawn: canvas order (see Canvas), then tree
/// order, parents before children and siblings in order.
/// A press goes to the nearest enabled control at or above the topmost element (ignored when that control
/// is not interactable); a click is a release over the same control; moving further than `dragThreshold`
/// inside a scroll view turns the press into a scroll drag and cancels the click.
class UiSystem final : public EngineSystem {
 public:
  static constexpr int kMousePointer = -1;  // pointer id of the mouse; touches use their finger ids

  /// The running engine's UI system; null when none is installed.
  [[nodiscard]] static UiSystem* Current();

  void BeginFrame() override;
  void SceneUnloading(Scene& scene) override;

  /// Whether a screen point is over any shown interface element (always, while a dropdown list is open).
  [[nodiscard]] bool IsPointerOverUI(glm::vec2 screenPoint) const;
  /// Every element under a screen point, topmost first.
  [[nodiscard]] std::vector<UiRaycastHit> RaycastAll(glm::vec2 screenPoint) const;
  /// The control a press at the point would go to; null when none would take it.
  [[nodiscard]] Selectable* FindPressTarget(glm::vec2 screenPoint) const;
  /// Shown canvases, first drawn first.
  [[nodiscard]] std::vector<Ref<Canvas>> CanvasesInDrawOrder() const;
  /// Shown graphics, back to front; draw an open dropdown's list after them.
  [[nodiscard]] std::vector<Ref<Graphic>> GraphicsInDrawOrder() const;
  /// Shown graphics and the models that stand on screen canvases (with a shown Look), back to front:
  /// a model is drawn where its root comes in the tree, all of it at once.
  [[nodiscard]] std::vector<UiDrawItem> DrawItemsInDrawOrder() const;
  [[nodiscard]] Dropdown* GetOpenDropdown() const;
  [[nodiscard]] InputField* GetFocusedInputField() const;

  /// Holds the interface still for many questions in a row (the bot asking about every button): while
  /// one lives, the drawing order and the screen area of every element that can be hit are worked out
  /// once, at the first question, and each question then reads them from the top down. Nothing may
  /// change the interface while one lives; scopes nest.
  class Still {
   public:
    /// The hold under way: 0 when none, never the same number for two holds.
    [[nodiscard]] static uint64_t Current() { return current; }

    explicit Still(const UiSystem& ui);
    ~Still();
    Still(const Still&) = delete;
    Still& operator=(const Still&) = delete;

   private:
    static inline uint64_t current = 0;  // see Current
    const UiSystem& ui;
  };

  float dragThreshold = 10;  // pixels a press in a scroll view moves before it scrolls

 private:
  friend class Dropdown;
  friend class InputField;

  struct Pointer {
    int id = 0;                    // kMousePointer or a finger id
    glm::vec2 pressedAt{0.0f};     // screen point of the press
    glm::vec2 last{0.0f};          // latest screen point
    Ref<Selectable> pressed;       // control that took the press
    Ref<ScrollRect> scroll;        // scroll view it may drag
    Ref<Joystick> joystick;        // stick it drives
    bool dragging = false;         // turned into a scroll drag
    bool consumed = false;         // taken by an open dropdown list: nothing else happens
  };
  struct Group {
    Ref<Canvas> canvas;
    bool screen = true;     // screen canvases draw over world ones
    int sortingOrder = 0;
    float distance = 0;     // world canvases: depth from the camera
    int sceneOrder = 0;     // creation order
    uint32_t tree = 0;      // its tree in `trees`
  };
  /// An element that can be hit, with its screen area, while the interface is held still.
  struct StillHit {
    uint32_t element = 0;                 // in `elements`
    glm::vec2 low{0.0f}, high{0.0f};      // bounding box of the corners
    std::array<glm::vec2, 4> corners{};   // as RectTransform::GetScreenCorners gives them
  };
  enum class ElementKind : uint8_t { Object, Graphic, Control, Scroll, Model };
  /// A graphic, control, scroll view or model of a canvas tree, in drawing order, each object's after a
  /// marker of the object (kind Object) that says where its subtree ends: a hidden screen of a thousand
  /// elements costs one look. Objects without interface parts below them have no marker. Whether an
  /// element is shown is read at each use; what it is and where it sits in the tree is kept while the
  /// interface stamp holds.
  struct Element {
    Component* component = nullptr;     // freed only after the interface stamp moved; the object's, for a marker
    GameObject* object = nullptr;       // a marker's object
    uint32_t skipTo = 0;                // a marker's: the first element after the object's subtree, from the tree's begin
    RectTransform* rect = nullptr;      // the RectTransform on its object, if any
    GameObject* model = nullptr;        // a Look's: the root of the model it belongs to
    ElementKind kind = ElementKind::Graphic;
    bool underJoystick = false;         // on or under a joystick: drawn, never hit
    int clip = -1;                      // innermost scroll view above it, from the tree's clipBegin, or -1
  };
  struct Clip {
    ScrollRect* scroll = nullptr;       // its viewport clips what is below it
    int outer = -1;                     // the next scroll view above, from the tree's clipBegin, or -1
  };
  /// One canvas with the elements it draws (a canvas below it draws its own).
  struct Tree {
    Canvas* canvas = nullptr;
    const Canvas* root = nullptr;       // the canvas laying it out
    uint32_t begin = 0, end = 0;        // its elements
    uint32_t clipBegin = 0, clipEnd = 0;    // its scroll views, in `clips`
    uint32_t aboveBegin = 0, aboveEnd = 0;  // the canvases above it, in `canvasesAbove`
    uint64_t builtAt = 0;               // Engine::InterfaceStamp its elements were listed at
    bool plainRoot = false;             // its canvas's object had no scroll view or joystick then
  };

  void SetOpenDropdown(Dropdown* open, Dropdown* closing = nullptr);
  void SetFocusedInputField(InputField* field, InputField* leaving = nullptr);

  /// The shown canvases in drawing order, into `groups`.
  void Groups(const Camera* camera) const;
  /// Collects the canvases again when the interface changed shape since they were collected, and
  /// lists again the elements of the trees that changed; the others keep their lists.
  void Refresh() const;
  /// The tree of `canvas` from the last collection, if it had one; `cursor` is where to look first
  /// (trees come in scene order both times).
  [[nodiscard]] const Tree* KeptTree(const Canvas& canvas, std::size_t& cursor) const;
  void AddTree(Canvas& canvas, const Tree* kept) const;
  /// Lists the elements of an object and its subtree; for a tree's root, the subtrees of children that
  /// did not change since `kept` was listed are taken from it.
  void AddElements(GameObject& object, bool isRoot, int clip, bool underJoystick, const Tree* kept = nullptr) const;
  /// Takes the elements of a child of the root of `kept` when the child was listed there and has not
  /// changed shape since; `cursor` is where to look first.
  [[nodiscard]] bool TakeKeptChild(const GameObject& child, const Tree& kept, uint32_t& cursor) const;
  [[nodiscard]] bool Shown(const Tree& tree) const;
  /// The next element of `tree` at or after `i` that may be shown: markers of hidden objects skip
  /// their subtree.
  [[nodiscard]] uint32_t NextShown(const Tree& tree, uint32_t i) const;
  /// Every element under a screen point into `hits`, topmost first.
  void Raycast(glm::vec2 screenPoint, std::vector<UiRaycastHit>& hits) const;
  /// The topmost element under a screen point, or null: the first Raycast would give.
  [[nodiscard]] Component* TopHit(glm::vec2 screenPoint) const;
  [[nodiscard]] bool Hits(const Tree& tree, const Element& element, glm::vec2 screenPoint, const Camera* camera) const;
  /// The area an element is hit over, if it can be hit now; null when it cannot.
  [[nodiscard]] const RectTransform* HitArea(const Element& element) const;
  [[nodiscard]] bool InsideClips(const Tree& tree, const Element& element, glm::vec2 screenPoint,
                                 const Camera* camera) const;
  /// TopHit while the interface is held still: the kept areas, read from the top down.
  [[nodiscard]] Component* StillTopHit(glm::vec2 screenPoint, const Camera* camera) const;
  [[nodiscard]] Selectable* ControlAt(glm::vec2 screenPoint) const;
  [[nodiscard]] static Selectable* ControlAbove(GameObject& object);
  [[nodiscard]] static ScrollRect* ScrollAbove(GameObject& object);
  [[nodiscard]] static Joystick* JoystickAt(glm::vec2 screenPoint);
  Pointer* FindPointer(int id);
  void Press(int id, glm::vec2 point);
  void Move(int id, glm::vec2 point);
  void Release(int id, glm::vec2 point);
  void Wheel(glm::vec2 point, glm::vec2 notches) const;

  mutable uint64_t builtStamp = 0;                 // Engine::InterfaceStamp the trees were built at
  mutable std::vector<Tree> trees;                 // every canvas, in scene order
  mutable std::vector<Element> elements;           // of all trees
  mutable std::vector<Clip> clips;                 // scroll views above elements
  mutable std::vector<Tree> keptTrees;             // the last collection's, while Refresh reads them
  mutable std::vector<Element> keptElements;       // of `keptTrees`
  mutable std::vector<Clip> keptClips;             // of `keptTrees`
  mutable std::vector<Canvas*> canvasesAbove;      // of all trees
  mutable uint32_t building = 0;                   // while a tree is listed: its begin in `elements`
  mutable uint32_t buildingClips = 0;              // and its clipBegin in `clips`
  mutable std::vector<Canvas*> canvasScratch;      // reused by Refresh
  mutable std::vector<Group> groups;               // reused by each query
  mutable int stillDepth = 0;                      // Still scopes alive
  mutable bool groupsStill = false;                // `groups` made while held still, kept till it ends
  mutable bool hitsStill = false;                  // `stillHits` made while held still
  mutable std::vector<StillHit> stillHits;         // of every group, in drawing order
  mutable std::vector<uint32_t> stillGroupEnd;     // each group's end in `stillHits`
  std::vector<Pointer> pointers;   // pointers held down
  Ref<Dropdown> openDropdown;      // the dropdown whose list is open
  Ref<InputField> focusedField;    // the input field being typed into
};

/// Adds the UI system to the engine, after the input system (installed first when missing); once.
UiSystem& InstallUi(Engine& engine);

}  // namespace engine
