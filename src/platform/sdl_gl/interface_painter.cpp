/*
 * Walks the interface elements and turns their enabled components into quads and texts in the
 * caller's batch. Paint stores the batch and text cache in members because the visitor receives
 * just the node, its rectangle and its canvas. Components of a node are added in their stored
 * order, and the node's button, if it has one, tints the images and texts beside it.
 */
#include "platform/sdl_gl/interface_painter.h"

#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/graphic.h"
#include "platform/input_field.h"
#include "platform/interface_system.h"
#include "platform/node.h"
#include "platform/sdl_gl/quad_batch.h"
#include "platform/sdl_gl/screen_text.h"
#include "platform/world.h"

namespace sky {
namespace {

constexpr float kPressedShade = 0.72f;
constexpr float kDisabledFade = 0.5f;
constexpr glm::vec4 kInputTextColor{0.12f, 0.12f, 0.16f, 1.0f};

// A button shows its state on the graphics of its own node.
glm::vec4 Tinted(glm::vec4 color, const Button* button) {
  // A button component that is switched off leaves the graphics as they are.
  if (!button || !button->IsEnabled()) return color;
  // Checked before the press, so a button that is not interactable never looks pressed. Opaque
  // (0.8, 0.6, 0.4) becomes (0.4, 0.3, 0.2) at alpha 0.5.
  if (!button->interactable) return {glm::vec3(color) * kDisabledFade, color.a * kDisabledFade};
  if (button->IsPressed()) return {glm::vec3(color) * kPressedShade, color.a};
  return color;
}

}  // namespace

InterfacePainter::InterfacePainter()
    : visit_([this](Node& node, const Rect& rect, const Canvas& canvas) {
        PaintNode(node, rect, canvas);
      }) {}

void InterfacePainter::Paint(World& world, QuadBatch& batch, TextCache& texts) {
  batch_ = &batch;
  texts_ = &texts;
  world.Interface().VisitElements(visit_);
}

void InterfacePainter::PaintNode(Node& node, const Rect& rect, const Canvas& canvas) {
  const glm::vec2 min = canvas.ToScreen(rect.min);
  const glm::vec2 max = canvas.ToScreen(rect.max);
  // Looked up before the loop, so the tint does not depend on where the button stands among the
  // components.
  const Button* button = node.GetComponent<Button>();
  for (const auto& component : node.Components()) {
    if (!component->IsEnabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      Quad quad;
      quad.model = RectModel(min, max);
      quad.color = Tinted(image->color, button);
      quad.shape = image->sprite ? ShapeOf(image->sprite->kind) : QuadShape::kRect;
      quad.fill = image->FillAmount();
      quad.fill_direction = image->fill_direction;
      // A fully clear or unfilled image would show nothing, so it costs no quad.
      if (quad.color.a > 0.0f && quad.fill > 0.0f) batch_->Add(quad);
    } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
      PaintScreenText(*batch_, *texts_,
                      {text->text, text->font_size * canvas.Scale(), text->alignment,
                       Tinted(text->color, button)},
                      min, max);
    } else if (const auto* field = dynamic_cast<const InputField*>(component.get())) {
      // Margin and text follow the field's height: a field 50 pixels high gets 10 pixels on either
      // side and text of size 27.5.
      const float inset = 0.2f * (max.y - min.y);
      // The caret stands after the text while the field has the focus.
      caret_text_ = field->text;
      if (field->IsFocused()) caret_text_ += '|';
      PaintScreenText(*batch_, *texts_,
                      {caret_text_, 0.55f * (max.y - min.y), TextAlignment::kLeft, kInputTextColor},
                      min + glm::vec2(inset, 0.0f), max - glm::vec2(inset, 0.0f));
    }
  }
}

}  // namespace sky
