#pragma once
// Texts drawn from one TrueType font by stb_truetype, as coverage (0 clear to 255 solid), the
// same on the desktop and in the browser. Sizes are pixels per em; a text's lines (split at
// '\n') are aligned within the widest one and spaced by the font's line gap. The bitmap, the
// lines and stb's own buffers are kept from one text to the next, so that a text rendered
// while the game plays (a score going up) allocates nothing once texts that size were seen.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphic.h"
#include "platform/sdl_gl/scratch_arena.h"

struct stbtt_fontinfo;

namespace sky {

struct TextBitmap {
  int width = 0;
  int height = 0;  // the first row is the top of the text
  std::vector<uint8_t> coverage;
};

class FontRasterizer {
 public:
  // Without a readable font Loaded() is false and every text renders empty.
  explicit FontRasterizer(const std::string& font_path);
  ~FontRasterizer();
  FontRasterizer(const FontRasterizer&) = delete;
  FontRasterizer& operator=(const FontRasterizer&) = delete;

  bool Loaded() const { return font_ != nullptr; }
  // Empty (width 0) for a text with nothing to see. Valid until the next Render.
  const TextBitmap& Render(std::string_view utf8, int pixel_size, TextAlignment alignment) const;

 private:
  struct Line {
    size_t first = 0;  // in codepoints_
    size_t end = 0;
    float width = 0;
  };
  void Measure(std::string_view utf8, float scale) const;
  // The pen's move after the i-th code point of the line, kerning included, in font units.
  int AdvanceUnits(const Line& line, size_t i) const;
  void DrawLine(const Line& line, float x, int baseline, float scale) const;
  void DrawGlyph(int codepoint, float x, int baseline, float scale) const;

  std::vector<unsigned char> data_;
  std::unique_ptr<stbtt_fontinfo> font_;
  // Scratch kept between renders.
  mutable ScratchArena arena_;
  mutable TextBitmap bitmap_;
  mutable std::vector<char32_t> codepoints_;
  mutable std::vector<Line> lines_;
  mutable std::vector<uint8_t> glyph_;
};

}  // namespace sky
