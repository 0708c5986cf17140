/*
 * Gets a text's texture from the cache and places it in the rectangle at its own pixel size,
 * unscaled.
 */
#include "platform/sdl_gl/screen_text.h"

#include <cmath>

#include "platform/sdl_gl/quad_batch.h"
#include "platform/sdl_gl/text_cache.h"

namespace sky {

void PaintScreenText(QuadBatch& batch, TextCache& texts, const ScreenText& text, glm::vec2 min,
                     glm::vec2 max) {
  const int pixels = static_cast<int>(std::lround(text.pixel_size));
  const TextTexture* texture = texts.Get(text.text, pixels, text.alignment);
  if (!texture) return;
  const glm::vec2 size(static_cast<float>(texture->width), static_cast<float>(texture->height));
  // Centred unless one of the next two lines moves it: between 100 and 301 a text 50 wide starts
  // at 175.5, rounded to 176. The size is whole, so the opposite corner lands on whole pixels too.
  float left = (min.x + max.x - size.x) * 0.5f;
  if (text.alignment == TextAlignment::kLeft) left = min.x;
  if (text.alignment == TextAlignment::kRight) left = max.x - size.x;
  const glm::vec2 corner(std::round(left), std::round((min.y + max.y - size.y) * 0.5f));
  Quad quad;
  quad.model = RectModel(corner, corner + size);
  quad.color = text.color;
  quad.texture = texture->texture;
  quad.rect = texture->rect;
  quad.flip_texture = true;
  batch.Add(quad);
}

}  // namespace sky
