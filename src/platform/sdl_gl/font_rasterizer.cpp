/*
 * Turns UTF-8 text into a coverage bitmap in two passes. The first splits the text into lines,
 * decodes them into one shared code point array and measures them; the second sizes the bitmap
 * from the widest line and draws glyph after glyph into it. Both passes use the same advances, so
 * the drawn text agrees with its measured width. The const methods write to shared mutable
 * buffers, so one rasterizer must not render on two threads at once.
 */
#include "platform/sdl_gl/font_rasterizer.h"

// stb_truetype is compiled here, private to this file, so that its buffers come from the
// rasterizer's arena (the font's userdata) instead of the heap.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define STBTT_malloc(bytes, arena) (static_cast<sky::ScratchArena*>(arena)->Allocate(bytes))
#define STBTT_free(memory, arena) (static_cast<sky::ScratchArena*>(arena)->Free(memory))
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace sky {
namespace {

// The next code point of UTF-8 text; a broken sequence reads as U+FFFD, one byte at a time.
char32_t NextCodepoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  ++at;
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  // A stray continuation byte or a sequence cut off by the end of the text uses up just its lead
  // byte, which `at` has already passed.
  if (extra < 0 || at + static_cast<size_t>(extra) > text.size()) return U'\uFFFD';
  // Back on the lead byte, so that at + i is the i-th continuation byte.
  --at;
  // The mask drops the length marker. For the bytes C3 A9, extra is 1, the lead gives 3, and 3 <<
  // 6 | 0x29 is U+00E9.
  char32_t code = lead & (0x7F >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((byte(at + static_cast<size_t>(i)) & 0xC0) != 0x80) {
      ++at;
      return U'\uFFFD';
    }
    code = (code << 6) | (byte(at + static_cast<size_t>(i)) & 0x3F);
  }
  at += static_cast<size_t>(extra) + 1;
  return code;
}

// A file that cannot be opened gives an empty vector, which the constructor takes as no font.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Enough for the outline and edges of any glyph at the sizes the game draws.
constexpr size_t kScratchBytes = 256 * 1024;
// Room for the largest texts and glyphs the game draws, so that the first one that large does
// not grow them in play.
constexpr size_t kBitmapBytes = 1024 * 256;
constexpr size_t kGlyphBytes = 256 * 256;
constexpr size_t kCodepoints = 1024;
constexpr size_t kLines = 32;

}  // namespace

FontRasterizer::FontRasterizer(const std::string& font_path)
    : data_(ReadFile(font_path)), arena_(kScratchBytes) {
  bitmap_.coverage.reserve(kBitmapBytes);
  glyph_.reserve(kGlyphBytes);
  codepoints_.reserve(kCodepoints);
  lines_.reserve(kLines);
  auto font = std::make_unique<stbtt_fontinfo>();
  const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  // stb keeps a pointer into data_ instead of a copy, so data_ must stay unchanged for as long as
  // font_ is used.
  if (offset >= 0 && stbtt_InitFont(font.get(), data_.data(), offset)) {
    // The allocation macros above receive this pointer as their arena.
    font->userdata = &arena_;
    font_ = std::move(font);
  }
}

// Defined here because unique_ptr needs the complete stbtt_fontinfo to delete it, and the header
// has just a forward declaration.
FontRasterizer::~FontRasterizer() = default;

// Appends to codepoints_ and lines_, which Render clears first. An empty line gets width 0 but
// still takes up its height.
void FontRasterizer::Measure(std::string_view utf8, float scale) const {
  Line line{codepoints_.size(), codepoints_.size(), 0.0f};
  for (size_t at = 0; at < utf8.size();) codepoints_.push_back(NextCodepoint(utf8, at));
  line.end = codepoints_.size();
  int units = 0;
  // Summed as whole font units and scaled once, so rounding does not build up along the line.
  for (size_t i = line.first; i < line.end; ++i) units += AdvanceUnits(line, i);
  line.width = static_cast<float>(units) * scale;
  lines_.push_back(line);
}

int FontRasterizer::AdvanceUnits(const Line& line, size_t i) const {
  const int c = static_cast<int>(codepoints_[i]);
  int advance = 0;
  stbtt_GetCodepointHMetrics(font_.get(), c, &advance, nullptr);
  // The last code point has no right-hand neighbour to kern with.
  if (i + 1 == line.end) return advance;
  return advance +
         stbtt_GetCodepointKernAdvance(font_.get(), c, static_cast<int>(codepoints_[i + 1]));
}

// Glyphs are placed at fractional pixels and their coverage kept where they overlap.
void FontRasterizer::DrawLine(const Line& line, float x, int baseline, float scale) const {
  for (size_t i = line.first; i < line.end; ++i) {
    DrawGlyph(static_cast<int>(codepoints_[i]), x, baseline, scale);
    x += static_cast<float>(AdvanceUnits(line, i)) * scale;
  }
}

void FontRasterizer::DrawGlyph(int c, float x, int baseline, float scale) const {
  // The fraction goes to stb and the whole part into `left`: at x = 12.3 the glyph is rasterized
  // 0.3 pixels to the right and placed from column 12. Floor keeps the shift within 0 to 1 for a
  // negative x too.
  const float shift = x - std::floor(x);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBoxSubpixel(font_.get(), c, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
  const int w = x1 - x0;
  const int h = y1 - y0;
  // A space has an empty box; DrawLine still moves the pen past it.
  if (w <= 0 || h <= 0) return;
  glyph_.assign(static_cast<size_t>(w * h), 0);
  // stb's buffers do not outlive the call that made them, so the arena can start over for each
  // glyph.
  arena_.Reset();
  stbtt_MakeCodepointBitmapSubpixel(font_.get(), glyph_.data(), w, h, w, scale, scale, shift, 0, c);
  const int left = static_cast<int>(std::floor(x)) + x0;
  // Rows count downwards and y0 is relative to the baseline, negative for what rises above it.
  const int top = baseline + y0;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      const int px = left + col;
      const int py = top + row;
      // An outline can reach past its advance or the font's ascent; what falls outside the bitmap
      // is cut off.
      if (px < 0 || py < 0 || px >= bitmap_.width || py >= bitmap_.height) continue;
      uint8_t& out = bitmap_.coverage[static_cast<size_t>(py * bitmap_.width + px)];
      out = std::max(out, glyph_[static_cast<size_t>(row * w + col)]);
    }
  }
}

const TextBitmap& FontRasterizer::Render(std::string_view utf8, int pixel_size,
                                         TextAlignment alignment) const {
  // Emptied first, so that each early return below hands back an empty bitmap.
  bitmap_.width = 0;
  bitmap_.height = 0;
  bitmap_.coverage.clear();
  if (!font_ || pixel_size <= 0) return bitmap_;
  const float scale = stbtt_ScaleForMappingEmToPixels(font_.get(), static_cast<float>(pixel_size));
  codepoints_.clear();
  lines_.clear();
  // Runs at least once, so lines_ is never empty below. A trailing '\n' adds an empty last line.
  for (size_t start = 0;;) {
    const size_t end = utf8.find('\n', start);
    Measure(utf8.substr(start, end == std::string_view::npos ? end : end - start), scale);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(font_.get(), &ascent, &descent, &gap);
  // Descent is normally negative, so subtracting it adds to the height. With ascent 800, descent
  // -200, gap 100 and scale 0.02, a line is 20 pixels high and the next starts 22 lower; three
  // lines need 20 + 2 * 22 = 64.
  const int line_height = static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * scale));
  const int line_skip =
      static_cast<int>(std::ceil(static_cast<float>(ascent - descent + gap) * scale));
  float widest = 0;
  for (const Line& line : lines_) widest = std::max(widest, line.width);
  const int width = static_cast<int>(std::ceil(widest));
  if (width <= 0) return bitmap_;
  bitmap_.width = width;
  bitmap_.height = line_height + line_skip * static_cast<int>(lines_.size() - 1);
  bitmap_.coverage.assign(static_cast<size_t>(bitmap_.width * bitmap_.height), 0);
  const int ascent_pixels = static_cast<int>(std::round(static_cast<float>(ascent) * scale));
  for (size_t i = 0; i < lines_.size(); ++i) {
    const float room = widest - lines_[i].width;
    const float x = alignment == TextAlignment::kLeft    ? 0.0f
                    : alignment == TextAlignment::kRight ? room
                                                         : room / 2.0f;
    DrawLine(lines_[i], x, ascent_pixels + line_skip * static_cast<int>(i), scale);
  }
  // Spaces alone have a width but leave no coverage, and must come back as empty as well.
  const bool visible = std::any_of(bitmap_.coverage.begin(), bitmap_.coverage.end(),
                                   [](uint8_t c) { return c != 0; });
  if (!visible) {
    bitmap_.width = 0;
    bitmap_.height = 0;
    bitmap_.coverage.clear();
  }
  return bitmap_;
}

}  // namespace sky
