#pragma once
// Texts rendered by the font rasterizer into the text atlas, white on clear so that any colour
// can tint them, kept by content: a text that stays the same is rendered once, and one that
// changes (a score) is written into atlas room that an unused text left. Texts unused for a
// few seconds of frames are let go. Entries, their strings and the atlas room are reused, so
// steady play allocates nothing here.

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphic.h"
#include "platform/sdl_gl/font_rasterizer.h"
#include "platform/sdl_gl/gl_api.h"
#include "platform/sdl_gl/text_atlas.h"

namespace sky {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct TextTexture {
  GLuint texture = 0;
  int width = 0;                           // pixels
  int height = 0;                          // pixels
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // in the texture: min s, t; max s, t (the top row)
};

class TextCache {
 public:
  // Without a readable font the cache logs once and gives no textures.
  explicit TextCache(const std::string& font_path = kDefaultFontPath);

  // The text at a font size in pixels, its lines aligned; null for an empty text.
  const TextTexture* Get(std::string_view text, int pixel_size, TextAlignment alignment);
  // Once per frame: lets texts go that no frame asked for in a while.
  void EndFrame();
  int Size() const;

 private:
  struct Entry {
    bool live = false;
    uint64_t hash = 0;
    std::string text;
    int size = 0;
    int alignment = 0;
    TextTexture texture;  // no texture: nothing to see
    TextAtlas::Cell cell;
    int64_t last_used = 0;
  };

  Entry* Find(uint64_t hash, std::string_view text, int pixel_size, int alignment);
  Entry& FreeEntry();
  void Render(Entry& entry);
  bool MakeRoom(int width, int height, TextAtlas::Cell& cell);
  void Drop(Entry& entry);
  Entry* LeastRecentlyUsed();

  // The entries handed out so far: the rest wait, their strings already reserved.
  std::span<Entry> Used() { return {entries_.data(), used_}; }

  FontRasterizer font_;
  TextAtlas atlas_;
  std::vector<Entry> entries_;  // made at the start, never resized
  size_t used_ = 0;
  int64_t frame_ = 0;
  bool full_logged_ = false;
};

}  // namespace sky
