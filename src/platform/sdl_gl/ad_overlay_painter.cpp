/*
 * Lays the ad out as quads and texts in screen pixels, with y growing upwards, and adds them to
 * the caller's batch, which the caller then draws. Sizes are fractions of the shorter screen side,
 * so the card keeps its proportions in portrait and landscape. Parts go in from back to front:
 * backdrop, card, texts, close control.
 */
#include "platform/sdl_gl/ad_overlay_painter.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/ads/ad_overlay.h"
#include "platform/screen.h"
#include "platform/sdl_gl/quad_batch.h"
#include "platform/sdl_gl/screen_text.h"

namespace sky {
namespace {

constexpr glm::vec4 kBackdrop{0.05f, 0.06f, 0.11f, 1.0f};
constexpr glm::vec4 kCard{0.98f, 0.76f, 0.22f, 1.0f};
constexpr glm::vec4 kInk{0.10f, 0.09f, 0.16f, 1.0f};
constexpr glm::vec4 kLabel{0.70f, 0.72f, 0.80f, 1.0f};
constexpr glm::vec4 kCloseDisc{0.0f, 0.0f, 0.0f, 0.65f};

void AddRect(QuadBatch& batch, glm::vec2 min, glm::vec2 max, const glm::vec4& color,
             QuadShape shape = QuadShape::kRect) {
  Quad quad;
  quad.model = RectModel(min, max);
  quad.color = color;
  quad.shape = shape;
  batch.Add(quad);
}

// A disc with a white cross.
void PaintClose(QuadBatch& batch, const ScreenRect& control) {
  AddRect(batch, control.min, control.max, kCloseDisc, QuadShape::kCircle);
  const glm::vec2 centre = (control.min + control.max) * 0.5f;
  const float side = control.max.x - control.min.x;
  // The two angles are 45 degrees either way, in radians.
  for (const float angle : {0.785398f, -0.785398f}) {
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f));
    model = glm::rotate(model, angle, glm::vec3(0, 0, 1));
    Quad bar;
    // The scale applies before the turn, so each bar is stretched along its own axis. On a control
    // 100 pixels wide a bar is 55 by 9.
    bar.model = glm::scale(model, glm::vec3(side * 0.55f, side * 0.09f, 1.0f));
    batch.Add(bar);
  }
}

}  // namespace

void PaintAdOverlay(const AdOverlay& overlay, const Screen& screen, QuadBatch& batch,
                    TextCache& texts) {
  if (!overlay.visible) return;
  const glm::vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
  // On a 1000 by 600 screen the unit is 600 and the card measures 480 by 360 pixels.
  const float unit = std::min(size.x, size.y);
  AddRect(batch, glm::vec2(0.0f), size, kBackdrop);
  const glm::vec2 centre = size * 0.5f;
  const glm::vec2 half(0.4f * unit, 0.3f * unit);
  AddRect(batch, centre - half, centre + half, kCard);
  // The title's box leaves out the card's bottom 0.25 units, and the box of the text after it
  // leaves out the top 0.2.
  PaintScreenText(batch, texts, {"Sky Lanes", 0.12f * unit, TextAlignment::kCenter, kInk},
                  centre - half + glm::vec2(0.0f, 0.25f * unit), centre + half);
  PaintScreenText(batch, texts,
                  {"Break the signs.\nMove your guns.", 0.05f * unit, TextAlignment::kCenter, kInk},
                  centre - half, centre + half - glm::vec2(0.0f, 0.2f * unit));
  const glm::vec2 label(0.04f * unit, size.y - 0.12f * unit);
  PaintScreenText(batch, texts, {"Advertisement", 0.035f * unit, TextAlignment::kLeft, kLabel},
                  label, label + glm::vec2(0.5f * unit, 0.06f * unit));
  if (overlay.close_available) PaintClose(batch, overlay.close_control);
}

}  // namespace sky
