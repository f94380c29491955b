/*
 * Draws the interface for one frame into an ImGui draw list. Draw first looks up which controls
 * own which images and texts, then works out how far labels standing in the world must move to
 * stay clear of the HUD and the player, and only then walks the draw items in order, sending each
 * to the model, image, text or joystick painter. Joysticks without a drawn image and the open
 * dropdown list come last, on top of the rest. The lookup tables hold plain pointers and are
 * rebuilt on each call, so they must not be kept between frames.
 */
#include "app/desktop/WidgetRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <imgui.h>
#include <set>

#include "app/desktop/Paint.h"
#include "app/desktop/FlagPainter.h"
#include "app/desktop/HudIconPainter.h"
#include "app/desktop/LabelPlacer.h"
#include "app/desktop/SpriteIcon.h"
#include "app/desktop/TextPainter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/world/Character.h"

namespace app {

namespace {

using engine::Color;

constexpr float kPressDepth = 2.0f;  // pixels a pressed control sinks

ImVec2 Im(glm::vec2 p) { return {p.x, p.y}; }

Quad Offset(Quad quad, glm::vec2 offset) {
  for (glm::vec2& p : quad) p += offset;
  return quad;
}

std::vector<glm::vec2> Corners(const Quad& quad) { return {quad[0], quad[1], quad[2], quad[3]}; }

/// The part of the unit square a fill leaves, for horizontal and vertical fills.
void FillBounds(const engine::Image& image, glm::vec2& from, glm::vec2& to) {
  // Starts from the whole square, which also stands for radial fills. A horizontal fill of 0.3
  // leaves (0, 0) to (0.3, 1).
  from = {0, 0};
  to = {1, 1};
  if (!image.IsFilledInPart()) return;
  if (image.fillMethod == engine::FillMethod::Horizontal) to.x = image.GetFillAmount();
  if (image.fillMethod == engine::FillMethod::Vertical) to.y = image.GetFillAmount();
}

// Pushes exactly one clip rectangle on either path, so the caller owes exactly one PopClipRect.
void PushClip(ImDrawList& list, const engine::Graphic& graphic) {
  if (const auto clip = graphic.GetScreenClipRect()) {
    list.PushClipRect(ImVec2(clip->x, clip->y), ImVec2(clip->x + clip->width, clip->y + clip->height), true);
  } else {
    list.PushClipRectFullScreen();
  }
}

}  // namespace

WidgetDrawStats WidgetRenderer::Draw(ImDrawList& list, const engine::UiSystem& ui, glm::vec2 viewport,
                                     glm::vec2 pointer, double seconds) {
  WidgetDrawStats stats;
  Controls controls;
  // Must run before the label shifts are worked out, as they use the joystick images to leave
  // those out.
  FindControls(controls);
  std::set<const engine::Joystick*> drawnSticks;
  const std::map<const engine::Canvas*, glm::vec2> labelShifts = WorldLabelShifts(ui, controls, viewport);
  for (const engine::UiDrawItem& item : ui.DrawItemsInDrawOrder()) {
    // Models skip the clip and the press offset below: DrawModel pushes and pops its own clip.
    if (const engine::GameObject* model = item.model.Get()) {
      DrawModel(list, *model);
      ++stats.models;
      continue;
    }
    const engine::Graphic* graphic = item.graphic.Get();
    if (!graphic) continue;
    PushClip(list, *graphic);
    glm::vec2 offset = PressOffset(*graphic);
    if (const engine::RectTransform* rect = graphic->GetRectTransform()) {
      // Keyed by root canvas, so all graphics of one label move together. It adds to the press
      // offset.
      if (const auto shift = labelShifts.find(rect->GetRootCanvas()); shift != labelShifts.end()) offset += shift->second;
    }
    if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
      if (auto stick = controls.joystickImages.find(image); stick != controls.joystickImages.end()) {
        // The stick draws itself once, where its first image is.
        if (drawnSticks.insert(stick->second).second) DrawJoystick(list, *stick->second);
      } else {
        DrawImage(list, *image, controls, offset);
      }
    } else if (const auto* label = dynamic_cast<const engine::Text*>(graphic)) {
      DrawText(list, *label, controls, offset, seconds);
    }
    list.PopClipRect();
    ++stats.graphics;
  }
  // A shown joystick whose images were not among the draw items has not been drawn yet, so it is
  // drawn here, unclipped.
  for (const engine::Joystick* stick : engine::FindObjectsOfType<engine::Joystick>()) {
    if (stick->IsShown() && !drawnSticks.count(stick)) DrawJoystick(list, *stick);
  }
  DrawOpenList(list, ui, pointer);
  return stats;
}

// Gathers the boxes labels must avoid and one box for each world canvas, then asks LabelPlacer for
// a shift. Canvases missing from the result stay where they are.
std::map<const engine::Canvas*, glm::vec2> WidgetRenderer::WorldLabelShifts(const engine::UiSystem& ui,
                                                                            const Controls& controls,
                                                                            glm::vec2 viewport) {
  const float screenArea = viewport.x * viewport.y;
  std::vector<ScreenBox> blockers;
  std::map<const engine::Canvas*, ScreenBox> labels;
  for (const engine::UiDrawItem& item : ui.DrawItemsInDrawOrder()) {
    const auto* image = dynamic_cast<const engine::Image*>(item.graphic.Get());
    const engine::Graphic* graphic = item.graphic.Get();
    const engine::RectTransform* rect = graphic ? graphic->GetRectTransform() : nullptr;
    const engine::Canvas* canvas = rect ? rect->GetRootCanvas() : nullptr;
    Quad quad{};
    if (!canvas || !rect->GetScreenCorners(quad)) continue;
    // Corners may come in any order once a rectangle is turned, so the box is taken from the least
    // and greatest of all four.
    const glm::vec2 low = glm::min(glm::min(quad[0], quad[1]), glm::min(quad[2], quad[3]));
    const glm::vec2 high = glm::max(glm::max(quad[0], quad[1]), glm::max(quad[2], quad[3]));
    const ScreenBox box{low, high};
    if (!canvas->IsScreenSpace()) {
      // The first graphic of a canvas starts its box and later ones widen it, so a label's
      // background and text are placed as one.
      auto [at, added] = labels.try_emplace(canvas, box);
      if (!added) at->second = {glm::min(at->second.min, low), glm::max(at->second.max, high)};
      continue;
    }
    // The HUD's pieces: its panels, cards and buttons; a screen's backdrop covers the world anyway
    // (a full-screen image ends the search: nothing under a screen needs placing).
    if (!image || controls.joystickImages.count(image)) continue;
    const glm::vec2 size = high - low;
    // On a 1000 by 800 screen, an image over 400000 square pixels counts as a backdrop and one up
    // to 200000 as a blocker. Those in between are ignored: avoiding them would leave labels
    // little room.
    if (size.x * size.y > screenArea * 0.5f) {
      if (image->GetDrawColor().a > 0.05f) return {};
      continue;  // a clear full-screen layer (a fade at rest)
    }
    if (size.x * size.y <= screenArea * 0.25f) blockers.push_back(box);
  }
  // The player: from the feet to over the head, about a unit across.
  if (const critlets::GameManager* game = critlets::GameManager::Find()) {
    const engine::Camera* camera = engine::Camera::Main();
    // Without a player or a main camera only the HUD pieces block.
    if (const critlets::Character* player = game->GetCharacter(); player && camera) {
      const glm::vec3 feet = player->GetTransform().GetPosition();
      const glm::vec3 a = camera->WorldToScreenPoint(feet);
      const glm::vec3 b = camera->WorldToScreenPoint(feet + glm::vec3(0, 2.2f, 0));
      const glm::vec3 side = camera->WorldToScreenPoint(feet + glm::vec3(0.55f, 0, 0));
      // Half the width on screen comes from projecting a point 0.55 units to the side, so the box
      // shrinks with distance.
      const float half = std::fabs(side.x - a.x);
      // Points behind the camera project to meaningless places, so both ends must lie in front of
      // it. The least and greatest y keep the box upright whichever end is higher.
      if (a.z > 0 && b.z > 0) blockers.push_back({{a.x - half, std::min(a.y, b.y)}, {a.x + half, std::max(a.y, b.y)}});
    }
  }
  std::map<const engine::Canvas*, glm::vec2> shifts;
  for (const auto& [canvas, box] : labels) {
    const glm::vec2 shift = LabelPlacer::ClearShift(box, blockers, viewport);
    if (shift != glm::vec2(0.0f)) shifts[canvas] = shift;
  }
  return shifts;
}

// Fills the tables that lead from a graphic back to its control. If two controls share an image,
// the one visited last wins.
void WidgetRenderer::FindControls(Controls& controls) const {
  for (const engine::Selectable* control : engine::FindObjectsOfType<engine::Selectable>()) {
    if (const engine::Image* image = control->GetTargetImage()) controls.byImage[image] = control;
    if (const auto* field = dynamic_cast<const engine::InputField*>(control)) {
      if (const engine::Text* shown = field->textComponent.Get()) controls.byText[shown] = field;
    }
  }
  for (const engine::Joystick* stick : engine::FindObjectsOfType<engine::Joystick>()) {
    if (!stick->IsShown()) continue;
    const engine::RectTransform* background = stick->background.Get();
    // A joystick with no background set uses its own rectangle instead.
    if (!background) background = stick->GetComponent<engine::RectTransform>();
    for (const engine::RectTransform* rect : {background, static_cast<const engine::RectTransform*>(stick->handle.Get())}) {
      if (!rect) continue;
      // Background and handle both lead to the same stick, which is why Draw needs its set to
      // paint it only once.
      if (const auto* image = rect->GetComponent<engine::Image>()) controls.joystickImages[image] = stick;
    }
  }
}

// Walks up from the graphic itself through its parents, so a button's caption and icons sink
// together with its face. One pressed button is enough; nested ones don't add up.
glm::vec2 WidgetRenderer::PressOffset(const engine::Graphic& graphic) {
  for (const engine::Transform* t = &graphic.GetTransform(); t; t = t->GetParent()) {
    if (const auto* button = t->GetGameObject().GetComponent<engine::Button>(); button && button->IsPressed()) {
      return {0, kPressDepth};
    }
  }
  return {0, 0};
}

void WidgetRenderer::DrawImage(ImDrawList& list, const engine::Image& image, const Controls& controls,
                               glm::vec2 offset) {
  const engine::RectTransform* rect = image.GetRectTransform();
  Quad quad{};
  if (!rect || !rect->GetScreenCorners(quad)) return;
  quad = Offset(quad, offset);
  const Color color = image.GetDrawColor();
  const glm::vec2 pixels = QuadPixelSize(quad);
  // Nothing to see below half a pixel, and the check also keeps the division by pixels further
  // down away from zero.
  if (color.a <= 0 || pixels.x < 0.5f || pixels.y < 0.5f) return;

  // A button stands out from the panel with a soft shadow, which it loses while pressed.
  const auto control = controls.byImage.find(&image);
  const engine::Selectable* selectable = control != controls.byImage.end() ? control->second : nullptr;
  const bool isButton = dynamic_cast<const engine::Button*>(selectable) != nullptr;
  // Only images with a sprite get round corners: 100 by 40 pixels gives a radius of 8.8.
  const float rounding = image.sprite.IsSet() ? std::min(pixels.x, pixels.y) * 0.22f : 0.0f;
  if (isButton && !selectable->IsPressed() && !image.IsFilledInPart()) {
    // Lies one pixel lower than the press depth, three in all. Partly filled images have none,
    // since it would show the full shape behind the filled part.
    const Quad shadow = Offset(quad, {0, kPressDepth + 1.0f});
    FillPolygon(list, RoundedOutline(shadow, {0, 0}, {1, 1}, rounding), IM_COL32(10, 16, 30, static_cast<int>(70 * color.a)));
  }
  // An outline is the shape's edge drawn twice as wide underneath: what shows is a rim outside it.
  const auto* outline = image.GetComponent<engine::Outline>();
  // Strokes before filling, so the fill covers the inner half of the stroke. The outline fades
  // with the image through color.a.
  const auto fillShape = [&](const std::vector<glm::vec2>& shape, const Color& fill) {
    if (outline && outline->IsShown()) {
      StrokePolygon(list, shape, ToImColor(outline->effectColor, color.a), outline->effectDistance * 2.0f);
    }
    FillPolygon(list, shape, ToImColor(fill));
  };

  if (image.IsFilledInPart() && image.fillMethod == engine::FillMethod::Radial) {
    // A radial fill has no room for a picture, so a sprite only lends its icon colour, multiplied
    // by the tint.
    fillShape(RadialOutline(quad, image.GetFillAmount()),
              image.sprite.IsSet() ? Multiply(IconFor(image.sprite.id).color, color) : color);
    return;
  }
  glm::vec2 from;
  glm::vec2 to;
  FillBounds(image, from, to);
  // A fill amount of zero leaves no area, so nothing is drawn, not even an outline.
  if (to.x <= from.x || to.y <= from.y) return;
  if (!image.sprite.IsSet()) {
    fillShape(Corners({QuadPoint(quad, {from.x, from.y}), QuadPoint(quad, {from.x, to.y}), QuadPoint(quad, {to.x, to.y}),
                       QuadPoint(quad, {to.x, from.y})}),
              color);
    if (dynamic_cast<const engine::Dropdown*>(selectable)) DrawArrow(list, quad, color.a);
    return;
  }
  if (image.preserveAspect && !image.IsFilledInPart()) {
    // Icons are square: keep them square in the middle of the rectangle.
    const float side = std::min(pixels.x, pixels.y);
    // For 200 by 100 pixels the side is 100 and the margin (0.25, 0), so the icon spans 0.25 to
    // 0.75 across. Partial fills are kept out above because this would overwrite their bounds.
    const glm::vec2 margin = (glm::vec2(1.0f) - glm::vec2(side) / pixels) * 0.5f;
    from = margin;
    to = glm::vec2(1.0f) - margin;
  }
  // Pictures are tried by sprite id before the generic icon, which accepts any id and so has to
  // come last.
  if (const auto flag = FlagPainter::FlagNumber(image.sprite.id)) {
    FlagPainter::Draw(list, *flag, quad, from, to, color);
    return;
  }
  if (const auto picture = HudIconPainter::PictureFor(image.sprite.id)) {
    HudIconPainter::Draw(list, *picture, quad, from, to, color);
    return;
  }
  if (const ModelPicture* species = models.SpeciesPicture(image.sprite.id)) {
    ModelPainter::DrawFitted(list, *species, quad, from, to, color);
    return;
  }
  if (const ModelPicture* look = models.PlayerLookPicture(image.sprite.id)) {
    ModelPainter::DrawFitted(list, *look, quad, from, to, color);
    return;
  }
  // Drawn before the icon for the same reason as in fillShape: only the outer half of the stroke
  // stays visible.
  if (outline && outline->IsShown()) {
    StrokePolygon(list, IconOutline(IconFor(image.sprite.id), quad, from, to), ToImColor(outline->effectColor, color.a),
                  outline->effectDistance * 2.0f);
  }
  DrawIcon(list, text, IconFor(image.sprite.id), quad, from, to, color);
  if (dynamic_cast<const engine::Dropdown*>(selectable)) DrawArrow(list, quad, color.a);
}

// Places a model relative to its parent's rectangle. The model's local transform takes it into the
// parent's units, and a matrix made from three projected points takes those to the screen.
void WidgetRenderer::DrawModel(ImDrawList& list, const engine::GameObject& model) const {
  const engine::Transform& t = model.GetTransform();
  const engine::Transform* parent = t.GetParent();
  const engine::RectTransform* spot = parent ? parent->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
  glm::vec2 origin;
  glm::vec2 right;
  glm::vec2 up;
  // Projecting the origin and one unit along each axis captures the parent's scale and rotation on
  // screen. Without a parent rectangle, or if a point can't be projected, the model is left out.
  if (!spot || !spot->LocalToScreenPoint({0, 0}, origin) || !spot->LocalToScreenPoint({1, 0}, right) ||
      !spot->LocalToScreenPoint({0, 1}, up)) {
    return;
  }
  glm::vec3 scale = t.GetLocalScale();
  const float width = 0.5f * (std::fabs(scale.x) + std::fabs(scale.y));
  // A model squashed flat in depth gets the mean of its x and y scales back, with the sign kept:
  // (100, 100, 1) becomes (100, 100, 100), while a z of 25 or more would stay.
  if (std::fabs(scale.z) * 4.0f < width) scale.z = scale.z < 0 ? -width : width;
  const glm::mat4 toView = glm::translate(glm::mat4(1.0f), t.GetLocalPosition()) * glm::mat4_cast(t.GetLocalRotation()) *
                           glm::scale(glm::mat4(1.0f), scale);
  glm::mat3 toScreen(1.0f);
  // The columns are the right step, the up step and the origin, so (x, y, 1) lands at origin + x *
  // right + y * up.
  toScreen[0] = glm::vec3(right - origin, 0);
  toScreen[1] = glm::vec3(up - origin, 0);
  toScreen[2] = glm::vec3(origin, 1);
  // Clipped like the interface it stands on (a scroll view's content).
  const engine::Graphic* under = nullptr;
  // The nearest Image above the model lends its clip; a model has no graphic of its own to ask.
  for (const engine::Transform* above = parent; above && !under; above = above->GetParent()) {
    under = above->GetGameObject().GetComponent<engine::Image>();
  }
  if (under) {
    PushClip(list, *under);
  } else {
    list.PushClipRectFullScreen();
  }
  const float pixelsPerUnit = glm::length(right - origin);
  // The last argument follows the interface's scale within limits: 0.6 pixels per unit gives 1.5,
  // and from 0.88 upwards it stays at 2.2.
  ModelPainter::Draw(list, ModelPainter::Capture(model, toView, false), toScreen, engine::kWhite,
                     std::clamp(pixelsPerUnit * 2.5f, 1.0f, 2.2f));
  list.PopClipRect();
}

void WidgetRenderer::DrawArrow(ImDrawList& list, const Quad& quad, float alpha) {
  const glm::vec2 size = QuadPixelSize(quad);
  const float side = std::min(size.y * 0.32f, size.x * 0.2f);
  // The arrow sits 0.45 heights in from the right edge, turned into a share of the width: at 200
  // by 40 that is 18 / 200, so u = 0.91. The lower limit of one pixel guards the division.
  const glm::vec2 centre = QuadPoint(quad, {1.0f - (size.y * 0.45f) / std::max(size.x, 1.0f), 0.5f});
  // Screen y grows downwards, so the corner with positive y makes the arrow point down.
  list.AddTriangleFilled(Im(centre + glm::vec2(-side * 0.6f, -side * 0.3f)), Im(centre + glm::vec2(side * 0.6f, -side * 0.3f)),
                         Im(centre + glm::vec2(0, side * 0.45f)), IM_COL32(60, 66, 84, static_cast<int>(220 * alpha)));
}

// Draws outline, text, caret and focus frame in that order, each over the one before. The layout
// is worked out once and reused for the outline copies.
void WidgetRenderer::DrawText(ImDrawList& list, const engine::Text& label, const Controls& controls,
                              glm::vec2 offset, double seconds) const {
  const engine::RectTransform* rect = label.GetRectTransform();
  if (!rect) return;
  engine::Rect area = rect->GetScreenRect();
  // Both sides must be empty to skip the label. One with only a zero width still draws, since
  // Layout doesn't wrap at that width.
  if (area.width <= 0 && area.height <= 0) return;
  area.x += offset.x;
  area.y += offset.y;
  const Color color = label.GetDrawColor();
  TextStyle style;
  style.pixelSize = label.GetPixelFontSize();
  style.bold = label.bold;
  style.alignment = label.alignment;
  style.wrap = label.wrap;
  style.color = ToImColor(color);
  if (style.pixelSize < 1.0f) return;
  const TextLayout layout = text.Layout(label.GetText(), area, style);
  if (const auto* outline = label.GetComponent<engine::Outline>(); outline && outline->IsShown()) {
    const float d = outline->effectDistance;
    for (const glm::vec2 shift : {glm::vec2(-d, -d), glm::vec2(d, -d), glm::vec2(-d, d), glm::vec2(d, d)}) {
      // Each of the four diagonal copies moves a fresh copy of the layout; shifting the original
      // would add up the offsets and misplace the text and the caret.
      TextLayout moved = layout;
      for (TextLine& line : moved.lines) line.origin += shift;
      text.Draw(list, moved, ToImColor(outline->effectColor, color.a));
    }
  }
  text.Draw(list, layout, style.color);

  const auto field = controls.byText.find(&label);
  // Only the text of a focused input field goes on to get a caret and a frame.
  if (field == controls.byText.end() || !field->second->IsFocused()) return;
  // The caret blinks at the end of the text while the field takes typing.
  if (std::fmod(seconds, 1.0) < 0.6) {
    glm::vec2 caret = layout.CaretPosition();
    if (layout.lines.empty() || label.GetText().empty()) {
      // Laying out an empty string still yields one line, so the caret stands where the alignment
      // would put the first letter.
      const TextLayout empty = text.Layout("", area, style);
      caret = empty.CaretPosition();
    }
    list.AddLine(Im(caret + glm::vec2(1, 0)), Im(caret + glm::vec2(1, style.pixelSize)), style.color,
                 std::max(1.0f, style.pixelSize * 0.08f));
  }
  // Outside the blink test, so the frame stays steady while the caret comes and goes.
  if (const engine::RectTransform* box = field->second->GetRectTransform()) {
    Quad quad{};
    if (box->GetScreenCorners(quad)) StrokePolygon(list, Corners(quad), IM_COL32(70, 140, 230, 220), 2.0f);
  }
}

void WidgetRenderer::DrawJoystick(ImDrawList& list, const engine::Joystick& joystick) const {
  const glm::vec2 centre = joystick.GetCenterScreenPosition();
  const float radius = joystick.GetRadiusPixels();
  // Too small to make out, as when the joystick's rectangle has shrunk to almost nothing.
  if (radius < 2.0f) return;
  if (joystick.IsBackgroundShown()) {
    list.AddCircleFilled(Im(centre), radius, IM_COL32(255, 255, 255, 46), 48);
    list.AddCircle(Im(centre), radius, IM_COL32(255, 255, 255, 150), 48, 2.5f);
  }
  const glm::vec2 knob = joystick.GetHandleScreenPosition();
  const float knobRadius = radius * 0.42f;
  // A dark disc two pixels lower serves as the knob's shadow, so it has to come before the knob.
  list.AddCircleFilled(Im(knob + glm::vec2(0, 2)), knobRadius, IM_COL32(10, 16, 30, 60), 32);
  list.AddCircleFilled(Im(knob), knobRadius, joystick.IsDragged() ? IM_COL32(255, 255, 255, 235) : IM_COL32(245, 247, 252, 200), 32);
  list.AddCircle(Im(knob), knobRadius, IM_COL32(40, 50, 80, 110), 32, 1.5f);
}

// Paints the rows of the open dropdown over everything else. Corners are gathered for all rows
// first, because the panel behind them needs their common bounds.
void WidgetRenderer::DrawOpenList(ImDrawList& list, const engine::UiSystem& ui, glm::vec2 pointer) const {
  const engine::Dropdown* dropdown = ui.GetOpenDropdown();
  if (!dropdown) return;
  const engine::Text* caption = dropdown->captionText.Get();
  const int hovered = dropdown->OptionAt(pointer);
  std::vector<Quad> rows;
  // Starts inside out, so the first corner sets both bounds.
  glm::vec2 low(1e9f);
  glm::vec2 high(-1e9f);
  for (int i = 0; i < dropdown->OptionCount(); ++i) {
    Quad quad{};
    // One row without corners drops the whole list. Nothing has been drawn or clipped yet, so
    // returning here leaves the draw list balanced.
    if (!dropdown->GetOptionScreenCorners(i, quad)) return;
    rows.push_back(quad);
    for (const glm::vec2& p : quad) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  }
  if (rows.empty()) return;
  list.PushClipRectFullScreen();
  list.AddRectFilled(Im(low + glm::vec2(0, 3)), Im(high + glm::vec2(0, 3)), IM_COL32(10, 16, 30, 60), 6.0f);
  list.AddRectFilled(Im(low), Im(high), IM_COL32(250, 251, 253, 255), 6.0f);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const Quad& quad = rows[static_cast<std::size_t>(i)];
    const glm::vec2 size = QuadPixelSize(quad);
    // Corners 0 and 1 form the left edge, 1 and 2 the top one, which has the smaller y on screen.
    const engine::Rect area{std::min(quad[0].x, quad[1].x), std::min(quad[1].y, quad[2].y), size.x, size.y};
    if (i == dropdown->GetValue() || i == hovered) {
      // Hovering wins over being selected when a row is both.
      const unsigned int fill = i == hovered ? IM_COL32(214, 228, 250, 255) : IM_COL32(232, 238, 248, 255);
      list.AddRectFilled(ImVec2(area.x + 2, area.y + 1), ImVec2(area.x + area.width - 2, area.y + area.height - 1), fill, 4.0f);
    }
    TextStyle style;
    style.pixelSize = caption ? caption->GetPixelFontSize() : size.y * 0.45f;
    // A row 30 pixels high allows at most 24. In a row of 8, 80% would be 6.4, so the upper limit
    // is raised to 8: std::clamp needs it no lower than the lower one.
    style.pixelSize = std::clamp(style.pixelSize, 8.0f, std::max(size.y * 0.8f, 8.0f));
    style.alignment = engine::TextAnchor::MiddleLeft;
    style.wrap = false;
    style.color = IM_COL32(40, 44, 56, 255);
    const float pad = std::max(size.y * 0.3f, 6.0f);
    text.DrawInRect(list, dropdown->GetOptions()[static_cast<std::size_t>(i)],
                    engine::Rect{area.x + pad, area.y, area.width - pad * 2.0f, area.height}, style);
    // The chosen row gets a mark at its right end, in the same padded area as its text. The style
    // can be changed freely, as each row makes its own.
    if (i == dropdown->GetValue()) {
      style.alignment = engine::TextAnchor::MiddleRight;
      style.color = IM_COL32(60, 120, 220, 255);
      text.DrawInRect(list, "\xE2\x9C\x93", engine::Rect{area.x + pad, area.y, area.width - pad * 2.0f, area.height}, style);
    }
  }
  list.PopClipRect();
}

}  // namespace app
