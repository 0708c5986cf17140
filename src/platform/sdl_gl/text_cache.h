#pragma once
// Texts rendered by the font rasterizer into GL textures, white on clear so that any colour
// can tint them, kept by content: a text that stays the same is rendered once. Textures unused for
// a few seconds of frames are let go.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/graphic.h"
#include "platform/sdl_gl/font_rasterizer.h"
#include "platform/sdl_gl/gl_api.h"

namespace sky {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct TextTexture {
  GLuint texture = 0;
  int width = 0;   // pixels
  int height = 0;  // pixels; the first row is the top of the text
};

class TextCache {
 public:
  // Without a readable font the cache logs once and gives no textures.
  explicit TextCache(const std::string& font_path = kDefaultFontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The text at a font size in pixels, its lines aligned; null for an empty text.
  const TextTexture* Get(std::string_view text, int pixel_size, TextAlignment alignment);
  // Once per frame: lets textures go that no frame asked for in a while.
  void EndFrame();
  int Size() const { return static_cast<int>(entries_.size()); }

 private:
  using KeyView = std::tuple<std::string_view, int, int>;
  struct Key {
    std::string text;
    int size;
    int alignment;
    KeyView View() const { return {text, size, alignment}; }
  };
  struct Less {
    using is_transparent = void;
    static KeyView View(const Key& key) { return key.View(); }
    static const KeyView& View(const KeyView& key) { return key; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a) < View(b);
    }
  };
  struct Entry {
    TextTexture texture;
    int64_t last_used = 0;
  };

  TextTexture Render(const std::string& text, int pixel_size, TextAlignment alignment);

  FontRasterizer font_;
  std::map<Key, Entry, Less> entries_;
  int64_t frame_ = 0;
};

}  // namespace sky
