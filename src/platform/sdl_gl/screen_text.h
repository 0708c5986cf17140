#pragma once
// A text laid into a screen rectangle, for the interface and the ad overlay.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/graphic.h"

namespace sky {

class QuadBatch;
class TextCache;

struct ScreenText {
  std::string_view text;
  float pixel_size = 0;
  TextAlignment alignment = TextAlignment::kCenter;
  glm::vec4 color{1.0f};
};

// Adds the text's quad with its lines aligned between the rectangle's sides (screen pixels)
// and centred between its top and bottom, on whole pixels so that it stays sharp.
void PaintScreenText(QuadBatch& batch, TextCache& texts, const ScreenText& text, glm::vec2 min,
                     glm::vec2 max);

}  // namespace sky
